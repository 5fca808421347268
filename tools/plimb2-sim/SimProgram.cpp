// plimb2-sim: the simulated instrument as a program, serving a socket endpoint in a MIDI folder.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/midi/SocketWire.h"
#include "tools/plimb2-sim/SimCommands.h"
#include "tools/plimb2-sim/SimDevices.h"
#include "tools/plimb2-sim/SimInstrument.h"

namespace {

// Goes to stdout for --help, followed by the command list, and to stderr after an unknown option.
// A new option needs a change here and in ParseOptions.
const char kUsage[] =
    "Usage: plimb2-sim [OPTION]...\n"
    "The simulated PLIMB2 instrument: it publishes a MIDI device in a socket folder and answers\n"
    "the editor as the instrument does, until it is told to end (SIGINT, SIGTERM or \"quit\").\n"
    "\n"
    "  --midi-dir DIR       the folder of socket MIDI devices (default: $PLIMB2_MIDI_DIR)\n"
    "  --load-image FILE    start from a memory image (5,993,185 bytes, the editor's layout)\n"
    "  --save-image FILE    write the memory in that layout when the program ends\n"
    "  --pattern-memory     without --load-image: start with the default memory (below),\n"
    "                       as it does without this option\n"
    "  --transcript FILE    write every message received and sent, one a line\n"
    "  --name NAME          the device's name (default \"PLIMB2 Simulator\"); its files are\n"
    "                       named after it\n"
    "  --help               this text\n"
    "\n"
    "Without --load-image the memory holds every record filled and named (\"Sim Prog A-000\" and\n"
    "so on), multi 0 as its only song, favorites A01 to G16 pointing at programs, combinations\n"
    "and external MIDI and bank H as a favorite starts, and the instrument's initial global data:\n"
    "every global value inside its range, MIDI channel 1, combination sub-categories \"Sim Combi\n"
    "Sub 00\" to \"95\". The instrument listens and answers on the MIDI channel that its global data holds;\n"
    "\"channel N\" (0 to 15 for channels 1 to 16) sets it there, and so does a global dump.\n"
    "\n"
    "Transcript lines: milliseconds since the start, \"in\" (from the editor) or \"out\", the\n"
    "message's length and its bytes in hexadecimal (the first 48 of a longer message).\n"
    "\n";

// An empty string means that the option was not given.
struct Options {
  std::string midiDir, loadImage, saveImage, transcript;
  std::string name = "PLIMB2 Simulator";
};

// Gives main its exit status 1; mistakes on the command line end with 2 instead.
int Fail(const std::string& message) {
  std::fprintf(stderr, "plimb2-sim: %s\n", message.c_str());
  return 1;
}

// 0 to go on, else the exit status.
int ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Points at the field that takes the next argument, or is null for a word that takes no value
    // here. The two options without a value are therefore handled before null is reported as
    // unknown. An option given twice keeps its last value.
    std::string* target = arg == "--midi-dir"     ? &o.midiDir
                          : arg == "--load-image" ? &o.loadImage
                          : arg == "--save-image" ? &o.saveImage
                          : arg == "--transcript" ? &o.transcript
                          : arg == "--name"       ? &o.name
                                                  : nullptr;
    if (arg == "--pattern-memory") continue;  // the default memory
    // Returns before the folder is looked for, so the help needs no MIDI folder. main turns -1
    // into exit status 0.
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs(plimb2sim::CommandHelp(), stdout);
      return -1;
    }
    if (!target) {
      std::fprintf(stderr, "plimb2-sim: unknown option \"%s\"\n%s", arg.c_str(), kUsage);
      return 2;
    }
    // An empty value is refused because it would read as an option not given. The next word is
    // taken whatever it looks like, so "--name --help" names the device "--help".
    if (i + 1 >= argc || argv[i + 1][0] == '\0') {
      std::fprintf(stderr, "plimb2-sim: %s needs a value\n", arg.c_str());
      return 2;
    }
    *target = argv[++i];
  }
  // The option wins over the environment, and an empty variable counts as none.
  if (o.midiDir.empty()) {
    const char* env = std::getenv("PLIMB2_MIDI_DIR");
    if (env) o.midiDir = env;
  }
  if (o.midiDir.empty()) {
    std::fprintf(stderr, "plimb2-sim: no MIDI folder: give --midi-dir or set PLIMB2_MIDI_DIR\n");
    return 2;
  }
  return 0;
}

// Makes a file name stem: "PLIMB2 Simulator" becomes "plimb2-simulator". Each byte outside the
// plain set turns into a dash, so a two-byte UTF-8 letter gives two, and the result is cut to 64
// characters. Different names can give the same stem.
std::string StemOf(const std::string& name) {
  std::string stem;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (c >= 'A' && c <= 'Z') stem += static_cast<char>(c - 'A' + 'a');
    else stem += plain ? c : '-';
  }
  return stem.substr(0, 64);
}

// stat follows links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder the image will be saved in exists and the file, if there is one, is a file.
bool CheckSaveTarget(const std::string& path, std::string& error) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (!IsFolder(folder)) {
    error = "cannot save the image in \"" + folder + "\": not a folder";
    return false;
  }
  struct stat st {};
  // Does not follow a link, so a link is refused even if it leads to a regular file. A missing
  // file is fine.
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = "cannot save the image as \"" + path + "\": it exists and is not a regular file";
    return false;
  }
  return true;
}

FILE* OpenTranscript(const std::string& path, std::string& error) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no reader, and O_NOFOLLOW refuses a
  // link as the last part of the path. An existing regular file is emptied at once.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open the transcript \"" + path + "\": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    error = "the transcript \"" + path + "\" is not a regular file";
    return nullptr;
  }
  // Nonblocking mode was wanted for the open alone; the writes that follow use the ordinary mode.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // From here the stream owns the descriptor, and fclose closes both. Only when fdopen fails must
  // it be closed by hand.
  FILE* f = fdopen(fd, "w");
  if (!f) {
    close(fd);
    error = "cannot write the transcript \"" + path + "\"";
  }
  return f;
}

// A six-byte identity request 12 ms after the start gives "12 in 6 F0 7E 00 06 01 F7". The length
// is the full one even when the bytes are cut at 48. The flush puts each line in the file at once,
// so a sudden end loses none already written.
void WriteEntry(FILE* f, const plimb2sim::TranscriptEntry& e) {
  std::fprintf(f, "%lld %s %zu", static_cast<long long>(e.ms), e.fromEditor ? "in" : "out", e.bytes.size());
  for (size_t i = 0; i < e.bytes.size() && i < 48; ++i) std::fprintf(f, " %02X", e.bytes[i]);
  std::fputs(e.bytes.size() > 48 ? " ...\n" : "\n", f);
  std::fflush(f);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int status = ParseOptions(argc, argv, options)) return status < 0 ? 0 : status;

  // The end signals are read from a descriptor; no thread may take them.
  sigset_t ends;
  sigemptyset(&ends);
  sigaddset(&ends, SIGINT);
  sigaddset(&ends, SIGTERM);
  // New threads inherit the signal mask, so this must come before the instrument and the device
  // are made.
  if (pthread_sigmask(SIG_BLOCK, &ends, nullptr) != 0) return Fail("cannot block the end signals");
  // A write to a closed socket or pipe then fails with an error and does not end the program.
  signal(SIGPIPE, SIG_IGN);
  const int signals = signalfd(-1, &ends, SFD_CLOEXEC);
  if (signals < 0) return Fail(std::string("signalfd: ") + std::strerror(errno));

  if (!IsFolder(options.midiDir)) return Fail("the MIDI folder \"" + options.midiDir + "\" is not a folder");
  const std::string stem = StemOf(options.name);
  if (!plimb2::midi::wire::IsValidDeviceFileName(stem)) return Fail("cannot name files after \"" + options.name + "\"");

  std::string error;
  // Comes before the transcript is opened, so a bad save target does not cost an earlier
  // transcript its contents.
  if (!options.saveImage.empty() && !CheckSaveTarget(options.saveImage, error)) return Fail(error);
  FILE* transcript = nullptr;
  if (!options.transcript.empty() && !(transcript = OpenTranscript(options.transcript, error))) return Fail(error);

  // An image given replaces the whole memory: the filled one is not made for it.
  plimb2sim::CSimInstrument instrument(options.loadImage.empty() ? plimb2sim::CSimInstrument::Start::kFilled
                                                                 : plimb2sim::CSimInstrument::Start::kForImage);
  // Loaded before the device is published, so the editor cannot meet the memory as it was before
  // the image.
  if (!options.loadImage.empty() && !instrument.LoadImage(options.loadImage, error)) {
    if (transcript) std::fclose(transcript);
    return Fail(error);
  }
  // The instrument starts with the default memory; --pattern-memory asks for just that.
  if (transcript) instrument.SetTranscriptSink([transcript](const plimb2sim::TranscriptEntry& e) { WriteEntry(transcript, e); });

  plimb2sim::DeviceNames names;
  names.device = options.name;
  plimb2sim::CSimSocketDevice device(instrument);
  if (!device.Start(options.midiDir, stem, names)) {
    // The sink holds the raw FILE pointer, so it is taken away before the file is closed, here and
    // at the end.
    instrument.SetTranscriptSink(nullptr);
    if (transcript) std::fclose(transcript);
    return Fail("cannot publish the device in \"" + options.midiDir + "\"");
  }
  std::fprintf(stderr, "plimb2-sim: \"%s\" ready in %s\n", options.name.c_str(), options.midiDir.c_str());

  bool reading = true;
  std::string line;
  for (bool running = true; running;) {
    // poll skips a negative descriptor, so once stdin has ended only the end signals can wake the
    // loop.
    pollfd fds[2] = {{signals, POLLIN, 0}, {reading ? 0 : -1, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Looked at before stdin, so an end signal goes ahead of commands still waiting. The signal
    // need not be read, since either one ends the loop.
    if (fds[0].revents & POLLIN) break;
    // A closed pipe may report POLLHUP without POLLIN; the read below then returns 0 and ends the
    // reading.
    if (!(fds[1].revents & (POLLIN | POLLHUP))) continue;
    char chunk[512];
    const ssize_t n = read(0, chunk, sizeof chunk);
    if (n <= 0) {
      reading = false;  // no more commands; the instrument goes on
      continue;
    }
    // A chunk may hold several commands or part of one; line keeps the unfinished part for the
    // next read. A last line without a newline is not run.
    for (ssize_t i = 0; i < n && running; ++i) {
      if (chunk[i] != '\n') {
        // Characters past 4,096 are dropped up to the newline, which bounds the memory used; the
        // shortened line is still run.
        if (line.size() < 4096) line += chunk[i];
        continue;
      }
      // Only the exact word ends the program, and the rest of the chunk is then left unread by the
      // loop.
      if (line == "quit") {
        running = false;
      } else {
        std::string reply;
        const bool ok = plimb2sim::RunCommand(instrument, line, reply);
        if (!reply.empty()) std::fprintf(ok ? stdout : stderr, "%s\n", reply.c_str());
        std::fflush(stdout);
      }
      line.clear();
    }
  }

  // The device stops first, then the sink goes, then its file is closed. The image is saved last,
  // also when poll failed, and a failed save makes the exit status 1.
  device.Stop();
  instrument.SetTranscriptSink(nullptr);
  if (transcript) std::fclose(transcript);
  close(signals);
  if (!options.saveImage.empty() && !instrument.SaveImage(options.saveImage, error)) return Fail(error);
  return 0;
}
