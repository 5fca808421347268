// The program, combination and sequencer pages.
