/*
 * Holds the page-menu commands in one constant table and hands out pointers into it. An entry can
 * be reached by its place or by its command id, and neither can be worked out from the other,
 * since the ids do not run in table order. The pointers stay valid for the whole run, and callers
 * must not free them.
 */
#include "editor/PageMenuCommands.h"

namespace {

// Pages refer to entries by place, so inserting, removing or moving a row shifts what they show. A
// new row fits best at the end, with kPageMenuCommandCount raised to match: too many rows do not
// compile, while too few leave zeroed entries with id 0 and a null label.
const CPageMenuCommand kCommands[kPageMenuCommandCount] = {
    {-1, "Separator"},
    {1008, "Load..."},
    {1009, "Save..."},
    {1010, "Import..."},
    {1011, "Export..."},
    {1012, "Receive All..."},
    {1013, "Transmit All..."},
    {1039, "Copy Arpeggiator..."},
    {1040, "Copy Drum Track..."},
    {1033, "Copy Insert Effect..."},
    {1034, "Swap Insert Effect..."},
    {1035, "Copy MFX..."},
    {1036, "Swap MFX..."},
    {1041, "Copy Step Seq..."},
    {1000, "Write Program..."},
    {1001, "Write/Initialize Program..."},
    {1002, "Copy Oscillator..."},
    {1003, "Swap Oscillator..."},
    {1004, "Copy EG..."},
    {1005, "Copy LFO..."},
    {1006, "Swap LFO 1&2 of OSC1..."},
    {1007, "Swap LFO 1&2 of OSC2..."},
    {1014, "Receive All Prog..."},
    {1015, "Transmit All Prog..."},
    {1016, "Receive Current Prog..."},
    {1017, "Transmit Current Prog..."},
    {1018, "Receive Current Prog Bank..."},
    {1019, "Transmit Current Prog Bank..."},
    {1037, "Drum Kit IFX Patch..."},
    {1031, "Write Combination..."},
    {1032, "Write/Initialize Combination..."},
    {1021, "Receive All Combi..."},
    {1022, "Transmit All Combi..."},
    {1023, "Receive Current Combi..."},
    {1024, "Transmit Current Combi..."},
    {1025, "Receive Current Combi Bank..."},
    {1026, "Transmit Current Combi Bank..."},
    {1038, "Write SEQ..."},
    {1027, "Receive All SEQ..."},
    {1028, "Transmit All SEQ..."},
    {1029, "Receive 1 SEQ..."},
    {1030, "Transmit 1 SEQ..."},
    {1042, "Write Favorites..."},
    {1043, "Receive All Favorites..."},
    {1044, "Transmit All Favorites..."},
    {1045, "Receive Global Data..."},
    {1046, "Transmit Global Data..."},
    {1047, "Receive Drum Kit..."},
    {1048, "Transmit Drum Kit..."},
    {1067, "Write Drum Kits..."},
    {1068, "Rename Drum Kit..."},
    {1069, "Copy Drum Kit..."},
    {1070, "Initialize Drum Kit..."},
    {1071, "Copy Key Setup..."},
    {1072, "Swap Key Setup..."},
    {1049, "Write Arpeggio Patterns..."},
    {1050, "Rename Arpeggio Pattern..."},
    {1051, "Receive Arpeggio Pattern..."},
    {1052, "Transmit Arpeggio Pattern..."},
    {1053, "Receive Current Arpeggio Pattern..."},
    {1054, "Transmit Current Arpeggio Pattern..."},
    {1055, "Copy Arpeggio Pattern..."},
    {1056, "Initialize Arpeggio Pattern..."},
    {1057, "Initialize Steps..."},
    {1058, "Copy Step..."},
    {1059, "Delete Step..."},
    {1060, "Insert Step..."},
    {1061, "Rotate Step..."},
    {1062, "Save as Default..."},
    {1063, "Restore Data..."},
    {1064, "Write Global Setting..."},
    {1065, "Copy Scale..."},
    {1066, "Reset Controller MIDI Assign..."},
    {1073, "All Sound Off"},
    {1074, "Select Auto Load File..."},
    {1075, "Copy From Song..."},
    {1078, "GM Initialize..."},
    {1020, "Copy From Combination..."},
    {1080, "Copy From Program..."},
    {1079, "Delete Song..."},
};

}  // namespace

// The table has no end marker, so loops over it must stop at kPageMenuCommandCount.
const CPageMenuCommand* GetPageMenuCommands() { return kCommands; }

// Place 0 is the separator and place 14 is id 1000; -1 and 80 both give null.
const CPageMenuCommand* GetPageMenuCommand(int index) {
  return index >= 0 && index < kPageMenuCommandCount ? &kCommands[index] : nullptr;
}

const CPageMenuCommand* FindPageMenuCommand(int32_t id) {
  // Ids are unique in the table, so the first match is the only one. Id -1 finds the separator,
  // while 1076 has no row and gives null.
  for (const CPageMenuCommand& command : kCommands)
    if (command.id == id) return &command;
  return nullptr;
}
