// kvhost print: a file printed as an application and the graphics engine print it. The
// engine's steps raise the driver's document events (through the spooler's
// DocumentEvent, as the engine hands them over), the file's pages (split at form feeds)
// are spooled as a raw job, and each event is shown with the driver's answer. Events
// that the driver's filter leaves out are not raised.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "platform/devmode.h"
#include "platform/host/spooler.h"
#include "platform/lasterror.h"
#include "platform/winspool.h"
#include "platform/winspool_driver.h"
#include "printer_access.h"
#include "wide_text.h"

namespace kvhost {
namespace {

// The event number is the index, and the empty entry 0 keeps them in step: 14 gives QUERYFILTER.
// Numbers outside 1 to 14 give "?".
const char* EventName(INT esc) {
  static const char* const kNames[] = {"",          "CREATEDCPRE", "CREATEDCPOST", "RESETDCPRE", "RESETDCPOST",
                                       "STARTDOC",  "STARTPAGE",   "ENDPAGE",      "ENDDOC",     "ABORTDOC",
                                       "DELETEDC",  "ESCAPE",      "ENDDOCPOST",   "STARTDOCPOST", "QUERYFILTER"};
  return esc >= 1 && esc < static_cast<INT>(std::size(kNames)) ? kNames[esc] : "?";
}

const char* AnswerName(INT answer) {
  switch (answer) {
    case DOCUMENTEVENT_SUCCESS: return "success";
    case DOCUMENTEVENT_UNSUPPORTED: return "unsupported";
    case DOCUMENTEVENT_FAILURE: return "failure";
    default: return "other";
  }
}

// The graphics engine's side of one printer device context.
class Engine {
 public:
  // The printer handle is borrowed: the caller keeps it open while the engine is used, and closes
  // it.
  Engine(Context& ctx, HANDLE printer) : ctx_(ctx), printer_(printer) {}

  // Has to run before the first Raise, which goes by the filter stored here. If the driver answers
  // anything but success, no filter applies and every event is raised. Success with an empty list
  // leaves out every later event.
  void QueryFilter() {
    // The structure ends in an array, so the block is its head plus room for 32 event numbers.
    std::vector<BYTE> block(offsetof(DOCEVENT_FILTER, aDocEventCall) + 32 * sizeof(DWORD), 0);
    auto* filter = reinterpret_cast<DOCEVENT_FILTER*>(block.data());
    filter->cbSize = static_cast<UINT>(block.size());
    filter->cElementsAllocated = 32;
    const INT answer = DocumentEvent(printer_, hdc_, DOCUMENTEVENT_QUERYFILTER, 0, nullptr,
                                     static_cast<ULONG>(block.size()), filter);
    *ctx_.out << "event 14 QUERYFILTER: " << AnswerName(answer);
    if (answer == DOCUMENTEVENT_SUCCESS) {
      filtered_ = true;
      *ctx_.out << " (";
      // The driver supplies the returned count, so the loop also stops at the 32 entries that the
      // block holds.
      for (UINT i = 0; i < filter->cElementsReturned && i < 32; ++i) {
        wanted_.push_back(filter->aDocEventCall[i]);
        *ctx_.out << (i ? " " : "") << filter->aDocEventCall[i];
      }
      *ctx_.out << ")";
    }
    *ctx_.out << "\n";
  }

  // Raises an event unless the filter leaves it out; the driver's answer.
  INT Raise(INT esc, ULONG cbIn, PVOID pvIn, ULONG cbOut = 0, PVOID pvOut = nullptr) {
    *ctx_.out << "event " << esc << " " << EventName(esc) << ": ";
    // An event left out counts as a success, so the caller goes on as if the driver had agreed.
    if (filtered_ && std::find(wanted_.begin(), wanted_.end(), static_cast<DWORD>(esc)) == wanted_.end()) {
      *ctx_.out << "not in the driver's filter\n";
      return DOCUMENTEVENT_SUCCESS;
    }
    const INT answer = DocumentEvent(printer_, hdc_, esc, cbIn, pvIn, cbOut, pvOut);
    *ctx_.out << AnswerName(answer) << "\n";
    return answer;
  }

 private:
  Context& ctx_;
  HANDLE printer_;
  // The context has no drawing surface here: only the events and the job are played.
  HDC hdc_ = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x7D0C));
  bool filtered_ = false;
  // Has a meaning only while filtered_ is true.
  std::vector<DWORD> wanted_;
};

// A form feed stays at the end of the page it closes, so the pages joined together are the file
// again. "A\fB" gives "A\f" and "B", while "A\f" gives one page and no empty second one. An empty
// file gives one empty page.
std::vector<std::string> Pages(const std::string& data) {
  std::vector<std::string> pages;
  size_t start = 0;
  for (size_t ff; (ff = data.find('\f', start)) != std::string::npos; start = ff + 1)
    pages.push_back(data.substr(start, ff + 1 - start));
  if (start < data.size() || pages.empty()) pages.push_back(data.substr(start));
  return pages;
}

int RunPrint(Context& ctx, const std::vector<std::string>& args) {
  ParsedArgs parsed = ParseArgs(args, {"document", "escape"}, {"reset", "abort"});
  if (parsed.positional.size() != 2)
    throw UsageError(parsed.positional.size() < 2 ? "missing NAME or FILE" : "unexpected argument");
  // The file is read before the state directory or the printer is touched, so an unreadable file
  // changes nothing there. Binary mode keeps its bytes as they are.
  std::ifstream in(parsed.positional[1], std::ios::binary);
  if (!in) throw CommandError("cannot read " + parsed.positional[1]);
  std::stringstream content;
  content << in.rdbuf();
  ctx.UseState();
  // Declared before the engine, which uses its handle; the destructor closes the printer on every
  // way out.
  OpenedPrinter printer(parsed.positional[0]);
  Engine engine(ctx, printer.get());
  // The event structures below hold pointers into these strings, which therefore have to stay
  // alive and unchanged until the last event that uses them.
  std::u16string device = printer.name(), driver = u"WINSPOOL";
  std::u16string title = ToUtf16(parsed.Has("document") ? *parsed.Find("document") : parsed.positional[1]);
  std::u16string datatype = u"RAW";

  engine.QueryFilter();
  // The driver can put a device mode of its own here during CREATEDCPRE. The later events pass the
  // address of this variable, so their sizes are that of a pointer, not of a device mode.
  PDEVMODEW devmode = nullptr;
  DOCEVENT_CREATEDCPRE create{driver.data(), device.data(), nullptr, FALSE};
  if (engine.Raise(DOCUMENTEVENT_CREATEDCPRE, sizeof(create), &create, sizeof(devmode), &devmode) ==
      DOCUMENTEVENT_FAILURE)
    throw CommandError("the driver refused the device context");
  engine.Raise(DOCUMENTEVENT_CREATEDCPOST, sizeof(devmode), &devmode);
  if (parsed.Has("reset")) {
    // Input and output are the same variable: the driver sees the current pointer, and what it
    // puts in its place goes on to RESETDCPOST.
    engine.Raise(DOCUMENTEVENT_RESETDCPRE, sizeof(devmode), &devmode, sizeof(devmode), &devmode);
    engine.Raise(DOCUMENTEVENT_RESETDCPOST, sizeof(devmode), &devmode);
  }
  if (const std::string* code = parsed.Find("escape")) {
    // A code that is not a number is read as 0. The escape carries no input data.
    DOCEVENT_ESCAPE escape{std::atoi(code->c_str()), 0, nullptr};
    engine.Raise(DOCUMENTEVENT_ESCAPE, sizeof(escape), &escape);
  }

  DOC_INFO_1W doc{title.data(), nullptr, datatype.data()};
  int result = 0;
  // STARTDOC is raised before the spooler hears of the document, so a driver that refuses it
  // leaves no job. The command then still raises DELETEDC and returns 1.
  if (engine.Raise(DOCUMENTEVENT_STARTDOC, sizeof(doc), &doc) != DOCUMENTEVENT_FAILURE) {
    DWORD job = StartDocPrinterW(printer.get(), 1, reinterpret_cast<LPBYTE>(&doc));
    if (job == 0) throw CommandError("the spooler refused the document (error " + std::to_string(GetLastError()) + ")");
    // Raised only now because it carries the job's number, which StartDocPrinterW has just given.
    engine.Raise(DOCUMENTEVENT_STARTDOCPOST, sizeof(job), &job);
    bool aborted = false;
    for (const std::string& page : Pages(content.str())) {
      // The driver hears of each page's start and end before the spooler does. Its answers are not
      // looked at here, so the page is sent whatever they are.
      engine.Raise(DOCUMENTEVENT_STARTPAGE, 0, nullptr);
      StartPagePrinter(printer.get());
      DWORD written = 0;
      WritePrinter(printer.get(), const_cast<char*>(page.data()), static_cast<DWORD>(page.size()), &written);
      engine.Raise(DOCUMENTEVENT_ENDPAGE, 0, nullptr);
      EndPagePrinter(printer.get());
      // The abort comes after one complete page, so the job already has data when it is dropped.
      if (parsed.Has("abort")) {
        aborted = true;
        break;
      }
    }
    if (aborted) {
      // ABORTDOC takes the place of both ENDDOC and ENDDOCPOST.
      engine.Raise(DOCUMENTEVENT_ABORTDOC, 0, nullptr);
      AbortPrinter(printer.get());
      *ctx.out << "job " << job << " aborted\n";
    } else {
      engine.Raise(DOCUMENTEVENT_ENDDOC, 0, nullptr);
      EndDocPrinter(printer.get());
      engine.Raise(DOCUMENTEVENT_ENDDOCPOST, 0, nullptr);
      // The job is looked up after EndDocPrinter, when its page count and size are final. Nothing
      // is printed if it is not in the list.
      for (const auto& j : kv::host::ListSpooledJobs(device))
        if (j.id == job) *ctx.out << "job " << job << " spooled: " << j.pages << " pages, " << j.size << " bytes\n";
    }
  } else {
    result = 1;
    *ctx.out << "the driver refused the document\n";
  }
  engine.Raise(DOCUMENTEVENT_DELETEDC, 0, nullptr);
  return result;
}

KV_HOST_COMMAND("print", "NAME FILE [--document TITLE] [--reset] [--escape CODE] [--abort]",
                "prints a file as a raw job as an application does: the driver's document events at every step",
                RunPrint);

}  // namespace
}  // namespace kvhost
