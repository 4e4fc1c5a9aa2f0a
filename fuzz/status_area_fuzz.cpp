// Lays the console's live status out on terminals of any size, with any
// number of blocks running and any source names, as every redraw and
// resize does: the area fits the terminal or there is none, and the lines
// fit the area.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cmd/status_area.h"
#include "cmd/status_terminal.h"

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t Number(int bytes) {
        std::size_t value = 0;
        for (int i = 0; i < bytes && at_ < size_; ++i) value = value << 8 | data_[at_++];
        return value;
    }
    // The bytes up to the next zero byte.
    std::string Name() {
        std::string name;
        while (at_ < size_ && data_[at_] != 0) name += static_cast<char>(data_[at_++]);
        if (at_ < size_) ++at_;
        return name;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::size_t Characters(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace cadenzor::cmd;
    Input input(data, size);
    const std::size_t height = input.Number(2);  // a terminal's size is two bytes each way
    const std::size_t width = input.Number(2);
    const std::size_t atATime = input.Number(2);
    JobStatus status;
    status.total = input.Number(2);
    status.done = input.Number(2);
    status.failed = input.Number(1);
    status.elapsed = static_cast<double>(input.Number(3));
    if (input.Number(1) % 2 == 1) status.secondsLeft = static_cast<double>(input.Number(3));
    for (std::size_t count = input.Number(1); status.running.size() < count;) {
        const std::size_t number = input.Number(2);
        status.running.push_back({number, input.Name(), static_cast<double>(input.Number(2))});
    }

    const AreaLayout layout = LayOutArea(atATime, height, width, BlockLines);
    if (layout.rows > 0 && (layout.rows + 2 > height || layout.lineWidth + 1 != width)) std::abort();
    const std::vector<std::string> lines = StatusLines(status, layout.BlockLines(), layout.lineWidth);
    if (lines.size() != layout.BlockLines() + 1) std::abort();
    for (const std::string& line : lines) {
        if (Characters(line) > layout.lineWidth) std::abort();
    }
    (void)TitleText(status);
    return 0;
}
