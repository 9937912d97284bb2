// A settings file of any bytes: never an exception, every refusal one log line.

#include "FuzzFiles.h"
#include "platform/Log.h"
#include "scene/SettingsFile.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static pap::fuzz::WorkFolder folder;
    const std::filesystem::path file = folder.path() / "settings.json";
    pap::fuzz::writeFile(file, data, size);
    pap::Log log;
    log.setEchoToStderr(false);
    (void)pap::loadSettings(file, log);
    for (const std::string& line : log.lines())
        if (line.find('\n') != std::string::npos) {
            std::fprintf(stderr, "a settings message spans lines: %s\n", line.c_str());
            std::abort();
        }
    return 0;
}
