// The stream back end: window texts handed on line by line, keys answered without waiting.

#include <utility>

#include "wio/internal.h"

using namespace wio;

namespace {

// More questions than any run without a keyboard asks; past it, an input loop would never end.
constexpr int keyRequestLimit = 1000;
constexpr std::string_view tooManyKeys = "Stopped: input was asked for and nobody can type it.";

class StreamBackEnd : public BackEnd {
 public:
  explicit StreamBackEnd(LineSink sink) : sink_(std::move(sink)) {}

  void Present(const std::vector<Cell>&, int, int, bool) override {}
  PcKey ReadKey() override {
    // The question or note before the key stands on a line of its own.
    FlushLine();
    if (++keyRequests_ > keyRequestLimit) FatalStopWithMessage(tooManyKeys);
    return PcKey{KeyCode::enter, 0};
  }
  void Pause(uint32_t) override {}
  void End() override { FlushLine(); }
  void Text(Window window, char c) override {
    // Texts of different windows stand apart on the screen, so they do in the stream.
    if (window != lineWindow_) FlushLine();
    lineWindow_ = window;
    line_ += c;
  }
  void LineEnd() override {
    sink_(line_);
    line_.clear();
  }
  bool Streaming() const override { return true; }
  bool ReportStop(std::string_view message) override {
    FlushLine();
    if (!message.empty()) sink_(message);
    return true;
  }

 private:
  void FlushLine() {
    if (!line_.empty()) LineEnd();
  }

  LineSink sink_;
  std::string line_;
  Window lineWindow_ = nullptr;
  int keyRequests_ = 0;
};

}  // namespace

void UseStreamConsole(LineSink sink) {
  EndConsole();
  StartConsole(25, std::make_unique<StreamBackEnd>(std::move(sink)));
}

LineSink LinesTo(std::FILE* stream) {
  return [stream](std::string_view line) {
    const std::string visible = Cp437AsUtf8(line, true);
    std::fwrite(visible.data(), 1, visible.size(), stream);
    std::fputc('\n', stream);
  };
}
