// The serial ports on real pseudo-terminals: the port opens the slave by
// the name dw.ini gives it, the test plays the device on the master.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "navigation/serial/CommErrors.h"
#include "navigation/serial/CommPorts.h"
#include "support/PseudoTerminal.h"
#include "support/SerialFixture.h"
#include "support/TempDir.h"

namespace dw::test {
namespace comm_ports {

using ::testing::ElementsAre;

// Stored word for word by CommOpen, so the tests also compare it with the port's Settings.
constexpr const char* kGps = "baud=4800 parity=N data=8 stop=1";

// The record is one for all ports, not one per port, so this has to follow the failing call before
// another failure replaces it.
void ExpectLastError(int32_t code, const std::string& source, const std::string& text) {
  EXPECT_EQ(CommLastError().Code, code);
  EXPECT_EQ(CommLastError().Source, source);
  EXPECT_EQ(CommLastError().ErrorText, text);
}

std::string Bytes(const std::vector<uint8_t>& buffer) { return std::string(buffer.begin(), buffer.end()); }

using CommPortsTest = SerialTest;

TEST_F(CommPortsTest, OpensTheNamedDeviceRawAtItsSpeedWithTheLinesLowUntilDtrIsRaised) {
  PseudoTerminal device;
  ASSERT_TRUE(device.Ok());
  // CommOpen is handed only the COM name and finds the slave through this setting, so it has to be
  // in place before the open.
  NameDevice(4, device.SlavePath());

  ASSERT_EQ(CommOpen(4, "\\\\.\\COM4", kGps), 0) << CommLastError().Source;
  // Master and slave share one termios, so this shows what the port really applied to its end.
  const termios t = device.Attributes();
  EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B4800));
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B4800));
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // No parity, one stop bit and no hardware handshake each show as a cleared bit.
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  // Flow control, CR translation and bit stripping would alter or swallow bytes, so raw input
  // needs all four off.
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  // A reference to the live state: the checks after the second open and after the close see the
  // changes without fetching it again.
  const CommPortState& port = CommPort(4);
  EXPECT_TRUE(port.PortIsOpen);
  EXPECT_GE(port.Handle, 0);
  EXPECT_EQ(port.Settings, kGps);

  // The open makes a single call on the line control, which lowers both lines. Raising DTR is left
  // to the caller.
  EXPECT_THAT(lines->calls, ElementsAre("DTR RTS off"));
  ASSERT_EQ(CommSetLine(4, kCommLineDtr, true), 0);
  EXPECT_TRUE(lines->Of(port.Handle).dtr);
  EXPECT_FALSE(lines->Of(port.Handle).rts);
  ASSERT_EQ(CommSetLine(4, kCommLineRts, true), 0);
  ASSERT_EQ(CommSetLine(4, kCommLineBreak, true), 0);
  ASSERT_EQ(CommSetLine(4, kCommLineDtr, false), 0);
  // The list holds every call since the open, so it also shows that each request switches one line
  // and leaves the others alone.
  EXPECT_THAT(lines->calls, ElementsAre("DTR RTS off", "DTR on", "RTS on", "break on", "DTR off"));

  // A second open is refused, yet its settings replace the stored ones.
  EXPECT_EQ(CommOpen(4, "\\\\.\\COM4", "baud=2400 parity=N data=8 stop=1"), -1);
  // The -1 is the port's own answer for a port in use, not an errno value.
  ExpectLastError(-1, "CommOpen", "Port in use.");
  EXPECT_EQ(port.Settings, "baud=2400 parity=N data=8 stop=1");
  EXPECT_TRUE(port.PortIsOpen);
  EXPECT_EQ(CommClose(4), 0);
  EXPECT_FALSE(port.PortIsOpen);
  EXPECT_EQ(port.Handle, -1);
  // Closing an open port clears its settings, while a port whose open failed keeps them through a
  // close.
  EXPECT_EQ(port.Settings, "");
}

// One settings text with the two results it must give: the termios speed, read back from the
// pseudo-terminal, and the line settings, compared with the port's Dcb.
struct Framing {
  const char* name;
  const char* settings;
  speed_t speed;
  LineSettings line;
  friend void PrintTo(const Framing& c, std::ostream* os) { *os << c.name; }
};

class CommPortsFraming : public SerialTest, public ::testing::WithParamInterface<Framing> {};

// The settings text sets speed and framing; the flow-control words are
// understood and switch nothing on. A pseudo-terminal keeps only the speed
// and the stop bits (it forces 8 bits without parity), so the framing is
// read from what the port built and applied.
TEST_P(CommPortsFraming, ReachesTheLine) {
  const Framing& c = GetParam();
  PseudoTerminal device;
  ASSERT_TRUE(device.Ok());
  NameDevice(7, device.SlavePath());
  ASSERT_EQ(CommOpen(7, CommPortName(7), c.settings), 0) << CommLastError().Source;
  const termios t = device.Attributes();
  EXPECT_EQ(cfgetispeed(&t), c.speed);
  // termios has a single bit for more than one stop bit, so 1.5 and 2 both set CSTOPB. Only the
  // Dcb comparison below tells them apart.
  EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.line.StopBits != SerialStopBits::One);
  EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
  EXPECT_EQ(CommPort(7).Dcb, c.line);
}

using P = SerialParity;
using S = SerialStopBits;
// Words may come in either letter case and be parted by several blanks or a tab. A word left out
// takes its default: the last case gives neither parity, data nor stop and gets none, 8 and one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommPortsFraming,
    ::testing::Values(
        Framing{"Boards", "baud=2400 parity=N data=8 stop=1", B2400, {2400, P::None, 8, S::One}},
        Framing{"EvenSevenTwo", "baud=9600 parity=E data=7 stop=2", B9600, {9600, P::Even, 7, S::Two}},
        Framing{"OddFiveOneAndAHalf", "baud=1200 parity=o data=5 stop=1.5", B1200, {1200, P::Odd, 5, S::OneAndHalf}},
        Framing{"MarkInCapitals", "BAUD=115200 PARITY=M DATA=8", B115200, {115200, P::Mark, 8, S::One}},
        Framing{"Space", "baud=57600  parity=s\tdata=6", B57600, {57600, P::Space, 6, S::One}},
        Framing{"FlowWordsChangeNothing", "baud=4800 xon=on octs=on odsr=on idsr=on to=on dtr=hs rts=hs", B4800,
                {4800, P::None, 8, S::One}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommPortsTest, ReadsOnlyWhatWaitsAndAtMostTheMaximum) {
  PseudoTerminal device;
  ASSERT_TRUE(device.Ok());
  NameDevice(4, device.SlavePath());
  ASSERT_EQ(CommOpen(4, CommPortName(4), kGps), 0);
  // Filled beforehand, so the empty read shows that the buffer is cut to the bytes read and keeps
  // no old content.
  std::vector<uint8_t> buffer(5, 'x');

  // With nothing queued the read returns 0 at once. That is no error, and the port stays open.
  EXPECT_EQ(CommRead(4, buffer, 1024), 0);
  EXPECT_TRUE(buffer.empty());
  EXPECT_TRUE(CommPort(4).PortIsOpen);

  std::string sent;
  // The pattern runs through 75 characters, from '0' (48) to 'z' (122). Since 1024 is not a
  // multiple of 75, a block that was lost, doubled or swapped would break the comparison with what
  // was sent.
  for (int i = 0; i < 3000; ++i) sent += static_cast<char>('0' + i % 75);
  ASSERT_TRUE(device.Send(sent));
  // The exact counts below hold only when all 3000 bytes are waiting before the first read.
  ASSERT_TRUE(device.WaitQueued(3000));
  std::string got;
  std::vector<int32_t> counts;
  for (int i = 0; i < 4; ++i) {
    counts.push_back(CommRead(4, buffer, 1024));
    // A failed read gives -1, which would turn into a huge size_t; the maximum with 0 makes it
    // expect an empty buffer instead.
    EXPECT_EQ(buffer.size(), static_cast<size_t>(std::max(counts.back(), 0)));
    got += Bytes(buffer);
  }
  // 3000 bytes in steps of 1024 leave 3000 - 2048 = 952 for the third read and nothing for the
  // fourth.
  EXPECT_THAT(counts, ElementsAre(1024, 1024, 952, 0));
  EXPECT_EQ(got, sent);

  // A smaller maximum leaves the rest waiting.
  ASSERT_TRUE(device.Send("$GPGGA,1\r\n"));
  ASSERT_TRUE(device.WaitQueued(10));
  EXPECT_EQ(CommRead(4, buffer, 4), 4);
  EXPECT_EQ(Bytes(buffer), "$GPG");
  // A maximum of 0 takes nothing from the queue: of the 10 bytes sent, 4 are read and the other 6
  // are still there for the next read.
  EXPECT_EQ(CommRead(4, buffer, 0), 0);
  EXPECT_EQ(CommRead(4, buffer, 1024), 6);
  EXPECT_EQ(Bytes(buffer), "GA,1\r\n");
}

// A pulled USB adapter: the descriptor is let go and the port, its
// settings kept, opens again by name once a device is back there.
TEST_F(CommPortsTest, ADeviceThatGoesAwayIsOpenedAgainByTheNextRead) {
  TempDir dir;
  // The setting names a link, so the device behind it can be exchanged while the port's device
  // name stays the same.
  const std::string link = dir / "gps";
  auto first = std::make_unique<PseudoTerminal>();
  ASSERT_TRUE(first->Ok());
  std::filesystem::create_symlink(first->SlavePath(), link);
  NameDevice(4, link);
  // Counted with the first master open and the port still closed.
  const size_t before = OpenDescriptors();
  ASSERT_EQ(CommOpen(4, CommPortName(4), kGps), 0);
  std::vector<uint8_t> buffer;

  // Closing the master hangs up the slave, which is how the port comes to see EIO.
  first->CloseMaster();
  EXPECT_EQ(CommRead(4, buffer, 1024), -1);
  // The source names the step that failed: asking the device for its state, which comes before any
  // byte is read.
  EXPECT_EQ(CommLastError().Source, "CommRead (ClearCommError)");
  EXPECT_EQ(CommLastError().Code, EIO);
  const CommPortState& port = CommPort(4);
  EXPECT_FALSE(port.PortIsOpen);
  EXPECT_EQ(port.Handle, -1);
  // The kept settings are what the next read opens the port with. Were they cleared here as
  // CommClose does, the port could not come back at its speed.
  EXPECT_EQ(port.Settings, kGps);
  // The port's descriptor is gone, and so is the device's master.
  EXPECT_EQ(OpenDescriptors(), before - 1);

  // Nothing there: every read tries the open and fails.
  first.reset();
  // A failed attempt does not give up the port; the read further down tries again and succeeds.
  EXPECT_EQ(CommRead(4, buffer, 1024), -1);
  EXPECT_FALSE(port.PortIsOpen);

  PseudoTerminal second;
  ASSERT_TRUE(second.Ok());
  std::filesystem::remove(link);
  std::filesystem::create_symlink(second.SlavePath(), link);
  // This one call opens the port again and then reads. Nothing is queued yet, so success shows as
  // 0, like any other empty read.
  EXPECT_EQ(CommRead(4, buffer, 1024), 0);
  EXPECT_TRUE(port.PortIsOpen);
  const termios reopened = second.Attributes();
  // The second pseudo-terminal was never set up by the test, so its speed comes from the kept
  // settings.
  EXPECT_EQ(cfgetispeed(&reopened), static_cast<speed_t>(B4800));
  ASSERT_TRUE(second.Send("$GPRMC\r\n"));
  ASSERT_TRUE(second.WaitQueued(8));
  EXPECT_EQ(CommRead(4, buffer, 1024), 8);
  EXPECT_EQ(Bytes(buffer), "$GPRMC\r\n");
}

// Without the recording line control: a pseudo-terminal has no modem
// lines, which is no reason to refuse the open, but is the answer to a
// request to set one.
TEST_F(CommPortsTest, ADeviceWithoutModemLinesOpensAndRefusesTheLines) {
  // Replaced before the open, so both the lowering of the lines during the open and the later
  // request go through real ioctl calls.
  app().navigation.serial.LineControl = MakeIoctlLineControl();
  PseudoTerminal device;
  ASSERT_TRUE(device.Ok());
  NameDevice(4, device.SlavePath());
  ASSERT_EQ(CommOpen(4, CommPortName(4), kGps), 0) << CommLastError().Source << ": " << CommLastError().ErrorText;
  const int32_t refused = CommSetLine(4, kCommLineDtr, true);
  // The kernel may answer with either code, so the test takes both and then requires the record to
  // carry the one returned.
  EXPECT_TRUE(refused == ENOTTY || refused == EINVAL) << refused;
  ExpectLastError(refused, "CommSetLine (EscapeCommFunction)", std::strerror(refused));
  // SetCommErrorEx returns the code it was given and adds the driver's error flags to the system's
  // text. With no counters to ask, the flags are 0.
  EXPECT_EQ(SetCommErrorEx("CommRead (ReadFile)", EIO, CommPort(4)), EIO);
  EXPECT_EQ(CommLastError().ErrorText, "Input/output error  COMM Error Flags = 0");
}

// One failing call with its answer and its record. The two codes differ for reads: CommRead
// returns a byte count, so it reports failure as -1 and leaves the reason to the record, while the
// other calls return the code itself.
struct Failure {
  const char* name;
  // Kept as a function so that it runs inside the test, after ports 4 and 5 have been set up, and
  // not when the suite is put together.
  std::function<int32_t()> call;
  int32_t result;
  int32_t code;
  const char* source;
  const char* text;
  friend void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }
};

class CommPortsFailure : public SerialTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(CommPortsFailure, AnswersAndRecordsIt) {
  const Failure& c = GetParam();
  PseudoTerminal device;
  ASSERT_TRUE(device.Ok());
  NameDevice(4, device.SlavePath());
  // Port 5 has a name but no device and is never opened by the test body, which serves the cases
  // for missing devices and unopened ports.
  NameDevice(5, "/nonexistent/ttyUSB7");
  ASSERT_EQ(CommOpen(4, CommPortName(4), kGps), 0);
  // Emptied so that the record checked below can only come from the call of the case.
  CommLastError() = {};
  EXPECT_EQ(c.call(), c.result);
  ExpectLastError(c.code, c.source, c.text);
}

// Ports outside 1 to 99 answer 9, "Subscript out of range". EBADF is also 9 on Linux, so an
// unopened port and an invalid port number can share a code, and only the source and the text tell
// them apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommPortsFailure,
    ::testing::Values(
        Failure{"OpenPort0", [] { return CommOpen(0, "\\\\.\\COM0", kGps); }, 9, 9, "CommOpen", "Subscript out of range"},
        Failure{"OpenPort100", [] { return CommOpen(100, "\\\\.\\COM100", kGps); }, 9, 9, "CommOpen",
                "Subscript out of range"},
        Failure{"ClosePort0", [] { return CommClose(0); }, 9, 9, "CommClose", "Subscript out of range"},
        Failure{"ClosePort100", [] { return CommClose(100); }, 9, 9, "CommClose", "Subscript out of range"},
        Failure{"SetLinePort0", [] { return CommSetLine(0, kCommLineDtr, true); }, 9, 9, "CommSetLine",
                "Subscript out of range"},
        Failure{"SetLinePort100", [] { return CommSetLine(100, kCommLineDtr, true); }, 9, 9, "CommSetLine",
                "Subscript out of range"},
        Failure{"ReadPort0",
                [] {
                  std::vector<uint8_t> b;
                  return CommRead(0, b, 1024);
                },
                -1, 9, "CommRead", "Subscript out of range"},
        Failure{"ReadPort100",
                [] {
                  std::vector<uint8_t> b;
                  return CommRead(100, b, 1024);
                },
                -1, 9, "CommRead", "Subscript out of range"},
        Failure{"UnreadableSpeed", [] {
                  // Port 4 was opened by the test body. Without this close the open would end at
                  // "Port in use." and the unreadable speed would not be reported.
                  CommClose(4);
                  return CommOpen(4, CommPortName(4), "baud=abc");
                }, EINVAL, EINVAL,
                "CommOpen (BuildCommDCB)", "Invalid argument"},
        Failure{"MissingDevice", [] { return CommOpen(5, CommPortName(5), kGps); }, ENOENT, ENOENT,
                "CommOpen (CreateFile)", "No such file or directory"},
        Failure{"Line4", [] { return CommSetLine(4, 4, true); }, EINVAL, EINVAL, "CommSetLine (EscapeCommFunction)",
                "Invalid argument"},
        Failure{"LineOfAPortNotOpen", [] { return CommSetLine(5, kCommLineDtr, true); }, EBADF, EBADF,
                "CommSetLine (EscapeCommFunction)", "Bad file descriptor"},
        Failure{"ReadOfAPortNeverOpened",
                [] {
                  std::vector<uint8_t> b;
                  // Port 5 holds no descriptor, so the query ahead of the read is what fails, with
                  // EBADF.
                  return CommRead(5, b, 1024);
                },
                -1, EBADF, "CommRead (ClearCommError)", "Bad file descriptor"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommPortsTest, AClosedPortKeepsTheSettingsOfAFailedOpenAndReadsRetryIt) {
  NameDevice(5, "/nonexistent/ttyUSB7");
  EXPECT_EQ(CommOpen(5, CommPortName(5), kGps), ENOENT);
  EXPECT_EQ(CommPort(5).Handle, -1);
  // Closing a port that is not open succeeds and changes nothing, so the settings of the failed
  // open are still there for the read to use.
  EXPECT_EQ(CommClose(5), 0);
  EXPECT_EQ(CommPort(5).Settings, kGps);
  std::vector<uint8_t> buffer;
  // The failed open left its own record; emptying it makes sure the source below was written by
  // the read.
  CommLastError() = {};
  EXPECT_EQ(CommRead(5, buffer, 1024), -1);
  // The read tried the open again before it found no device to ask.
  EXPECT_EQ(CommLastError().Source, "CommRead (ClearCommError)");
}

// One open that must be refused: the device, the settings text and the port number go in, the code
// and the failing step come out.
struct BadInput {
  const char* name;
  // Any other text is used as the device name as it stands, such as "/dev/null" or the bare
  // "ttyUSB0".
  std::string device;  // "pty": a pseudo-terminal; "folder", "file": one in a scratch folder
  std::string settings;
  int32_t port;
  int32_t code;
  const char* source;
  friend void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }
};

class CommPortsBadInput : public SerialTest, public ::testing::WithParamInterface<BadInput> {};

// Each is refused with a code and a record, and once the port is closed no
// descriptor of it stays open. A settings text is read after the device
// opened, so that port counts as open until it is closed.
TEST_P(CommPortsBadInput, IsRefusedAndLeavesNoDescriptor) {
  const BadInput& c = GetParam();
  PseudoTerminal device;
  ASSERT_TRUE(device.Ok());
  TempDir dir;
  const std::string path = c.device == "pty"      ? device.SlavePath()
                           : c.device == "folder" ? dir.Path()
                           : c.device == "file"   ? dir.Write("ttyUSB0", "$GPGGA\r\n")
                                                  : c.device;
  NameDevice(4, path);
  // Taken after the pseudo-terminal and the scratch folder exist and before the open, so an equal
  // count at the end means the port let go of everything it opened.
  const size_t before = OpenDescriptors();
  const termios was = device.Attributes();

  // Only port 4 has a device name. The cases with ports -1 and 65535 are turned away by their
  // number.
  EXPECT_EQ(CommOpen(c.port, CommPortName(c.port), c.settings), c.code);
  EXPECT_EQ(CommLastError().Code, c.code);
  EXPECT_EQ(CommLastError().Source, c.source);
  // The out-of-range answer needs its own text, because strerror would read its 9 as a bad file
  // descriptor.
  EXPECT_EQ(CommLastError().ErrorText, c.code == kCommPortOutOfRange ? kCommPortOutOfRangeText : std::strerror(c.code));
  // Entered when the device opened and only its settings were refused. The port then counts as in
  // use, so a second open gives -1, and the close is needed before the descriptors are counted.
  if (c.port == 4 && CommPort(4).PortIsOpen) {
    EXPECT_EQ(CommOpen(4, CommPortName(4), kGps), -1);
    EXPECT_EQ(CommLastError().Source, "CommOpen");
    EXPECT_EQ(CommClose(4), 0);
  }
  EXPECT_EQ(OpenDescriptors(), before);
  const termios now = device.Attributes();
  // A refused open must not have changed the speed of the line.
  EXPECT_EQ(cfgetispeed(&now), cfgetispeed(&was));
}

// The source tells which step refused. CreateFile means the device is missing or no terminal,
// BuildCommDCB that the text cannot be read, and SetCommState that the text was understood but the
// speed does not exist: 4801 is a number, yet no termios speed. The texts with a NUL are built
// with an explicit length, since a plain literal would end at the NUL and lose the rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommPortsBadInput,
    ::testing::Values(
        BadInput{"HugeSettingsText", "pty", std::string(10000, 'x'), 4, EINVAL, "CommOpen (BuildCommDCB)"},
        BadInput{"HugeRunOfGoodWords", "pty", [] {
                   // Each word with its blank is 10 characters, so the loop stops after 1000 of
                   // them and the bad word comes last. The whole text is refused, however much of
                   // it was good.
                   std::string words;
                   while (words.size() < 10000) words += "baud=4800 ";
                   return words + "bits=8";
                 }(), 4, EINVAL, "CommOpen (BuildCommDCB)"},
        BadInput{"NulInSettings", "pty", std::string("baud=4800\0 parity=N", 20), 4, EINVAL,
                 "CommOpen (BuildCommDCB)"},
        BadInput{"NulAfterAValue", "pty", std::string("baud=48\0" "00", 10), 4, EINVAL, "CommOpen (BuildCommDCB)"},
        BadInput{"SpeedPastEveryNumber", "pty", "baud=99999999999999999999", 4, EINVAL, "CommOpen (BuildCommDCB)"},
        BadInput{"SpeedZero", "pty", "baud=0", 4, EINVAL, "CommOpen (BuildCommDCB)"},
        BadInput{"NegativeSpeed", "pty", "baud=-4800", 4, EINVAL, "CommOpen (BuildCommDCB)"},
        BadInput{"SpeedNoDeviceRuns", "pty", "baud=4801", 4, EINVAL, "CommOpen (SetCommState)"},
        BadInput{"UnknownParity", "pty", "baud=4800 parity=X", 4, EINVAL, "CommOpen (BuildCommDCB)"},
        BadInput{"NineDataBits", "pty", "baud=4800 data=9", 4, EINVAL, "CommOpen (BuildCommDCB)"},
        BadInput{"ThreeStopBits", "pty", "baud=4800 stop=3", 4, EINVAL, "CommOpen (BuildCommDCB)"},
        BadInput{"UnknownWord", "pty", "speed=4800", 4, EINVAL, "CommOpen (BuildCommDCB)"},
        BadInput{"WordWithoutValue", "pty", "baud", 4, EINVAL, "CommOpen (BuildCommDCB)"},
        BadInput{"CommasBetweenWords", "pty", "baud=4800,parity=N", 4, EINVAL, "CommOpen (BuildCommDCB)"},
        BadInput{"FlowWordWithAnUnknownValue", "pty", "xon=maybe", 4, EINVAL, "CommOpen (BuildCommDCB)"},
        BadInput{"DeviceIsAFolder", "folder", kGps, 4, EISDIR, "CommOpen (CreateFile)"},
        BadInput{"DeviceIsAFile", "file", kGps, 4, ENOTTY, "CommOpen (CreateFile)"},
        BadInput{"DeviceIsNoTerminal", "/dev/null", kGps, 4, ENOTTY, "CommOpen (CreateFile)"},
        BadInput{"DeviceNameNotAPath", "ttyUSB0", kGps, 4, ENOENT, "CommOpen (CreateFile)"},
        BadInput{"PortMinus1", "pty", kGps, -1, 9, "CommOpen"},
        BadInput{"Port65535", "pty", kGps, 65535, 9, "CommOpen"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommPortsTest, AHundredFailedOpensLeaveTheDescriptorsAsTheyWere) {
  TempDir dir;
  // One device for each way the open can fail: nothing there, a folder, a plain file, and a name
  // that is no path.
  const std::vector<std::string> devices = {"/nonexistent/ttyUSB7", dir.Path(), dir.Write("ttyS0", "x"), "ttyS0"};
  const size_t before = OpenDescriptors();
  for (int i = 0; i < 100; ++i) {
    // Port numbers start at 1. Without the 1 added, port 0 would be refused for its number and the
    // device never tried.
    const int32_t port = 1 + i % kCommPortCount;
    NameDevice(port, devices[static_cast<size_t>(i) % devices.size()]);
    EXPECT_NE(CommOpen(port, CommPortName(port), kGps), 0) << i;
    EXPECT_FALSE(CommPort(port).PortIsOpen) << i;
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

// How far each driver counter grows between the open and the error, and the flags that must appear
// in the error text.
struct Counters {
  const char* name;
  SerialErrorCounts grown;
  const char* flags;
  friend void PrintTo(const Counters& c, std::ostream* os) { *os << c.name; }
};

class CommPortsErrorFlags : public SerialTest, public ::testing::WithParamInterface<Counters> {};

// The flags name the driver's counters that grew since they were last
// read; read again, they start from there.
TEST_P(CommPortsErrorFlags, NameTheCountersThatGrew) {
  PseudoTerminal device;
  ASSERT_TRUE(device.Ok());
  NameDevice(4, device.SlavePath());
  // The counters already stand at 3 when the port opens. Flags taken from the totals would show
  // all five in every case, so this proves that the open takes the starting point.
  lines->counts = SerialErrorCounts{3, 3, 3, 3, 3};
  ASSERT_EQ(CommOpen(4, CommPortName(4), kGps), 0);
  const SerialErrorCounts g = GetParam().grown;
  lines->counts = SerialErrorCounts{3 + g.bufferOverrun, 3 + g.overrun, 3 + g.parity, 3 + g.frame, 3 + g.breaks};

  EXPECT_EQ(SetCommErrorEx("CommRead (ReadFile)", EIO, CommPort(4)), EIO);
  EXPECT_EQ(CommLastError().Code, EIO);
  EXPECT_EQ(CommLastError().Source, "CommRead (ReadFile)");
  EXPECT_EQ(CommLastError().ErrorText, std::string("Input/output error  COMM Error Flags = ") + GetParam().flags);
  // The counters have not moved since the call above, so the same error now reports no flags.
  SetCommErrorEx("CommRead (ReadFile)", EIO, CommPort(4));
  EXPECT_EQ(CommLastError().ErrorText, "Input/output error  COMM Error Flags = 0");
}

// Each counter has its bit: buffer overrun 1, overrun 2, parity 4, frame 8, break 10 in
// hexadecimal. Grown counters are added up and written in capitals without a prefix, so frame and
// overrun give 8 + 2 = A and all five give 1F. The amount does not matter: parity grown by 7 is
// still 4.
INSTANTIATE_TEST_SUITE_P(Cases, CommPortsErrorFlags,
                         ::testing::Values(Counters{"None", {}, "0"}, Counters{"BufferOverflow", {1, 0, 0, 0, 0}, "1"},
                                           Counters{"Overrun", {0, 1, 0, 0, 0}, "2"},
                                           Counters{"Parity", {0, 0, 7, 0, 0}, "4"},
                                           Counters{"Frame", {0, 0, 0, 1, 0}, "8"},
                                           Counters{"Break", {0, 0, 0, 0, 2}, "10"},
                                           Counters{"FrameAndOverrun", {0, 5, 0, 1, 0}, "A"},
                                           Counters{"All", {1, 1, 1, 1, 1}, "1F"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommPortsTest, ADriverWithoutCountersRaisesNoFlags) {
  PseudoTerminal device;
  ASSERT_TRUE(device.Ok());
  NameDevice(4, device.SlavePath());
  // An empty value stands for a driver that cannot report counters. The error text keeps its flags
  // part and shows 0.
  lines->counts.reset();
  ASSERT_EQ(CommOpen(4, CommPortName(4), kGps), 0);
  SetCommErrorEx("CommRead (ReadFile)", ENXIO, CommPort(4));
  EXPECT_EQ(CommLastError().ErrorText, "No such device or address  COMM Error Flags = 0");
}

}  // namespace comm_ports
}  // namespace dw::test
