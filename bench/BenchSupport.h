#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

// What every benchmark does before it starts, and how it sums up rounds.
namespace BenchSupport {

// The stand-in driver is found in the build folder the benchmark runs from,
// the catalog SQL in the source folder it was built from. Without a display
// the window is drawn off screen.
inline void FindDefaults()
{
    namespace fs = std::filesystem;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("KX_STANDIN_DRIVER")) {
        const fs::path exe = fs::read_symlink("/proc/self/exe");
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            const fs::path driver = dir / "tools" / "standin-driver" / "libtolvarisstandin.so";
            if (fs::exists(driver)) {
                setenv("KX_STANDIN_DRIVER", driver.c_str(), 1);
                break;
            }
        }
    }
    if (!std::getenv("KX_DATA_DIR"))
        setenv("KX_DATA_DIR", (fs::path(KX_SOURCE_DIR) / "data").c_str(), 1);
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}
