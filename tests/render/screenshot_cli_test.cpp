#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <stb_image.h>

namespace {

struct RunResult {
    int code;
    std::string output;
};

/// Runs the game binary on the offscreen drivers; output is stdout and stderr together. A
/// sanitized build skips the leak check at exit, for the reason in leak_check_options.cpp.
RunResult offroad(const std::string& args) {
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
        std::string(OFFROAD_BIN) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        output.append(buf.data(), n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace

TEST(ScreenshotCommand, RenderRunsWriteWhatTheWindowShowsAndHeadlessOnesRefuse) {
    const auto dir = std::filesystem::temp_directory_path() / ("offroad-shot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto shot = dir / "box.png";
    const auto script = dir / "shot.script";
    std::ofstream(script) << "at 0.2 screenshot " << shot.string() << "\n";
    const std::string common = " --data-dir '" + (dir / "data").string() +
                               "' --content '" OFFROAD_FIXTURES_DIR "/render' --script '" + script.string() +
                               "'";

    const RunResult drawn = offroad("--render --window 320x180" + common);
    EXPECT_EQ(drawn.code, 0) << drawn.output;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no PNG at " << shot;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    // The fixture's red box sits in the middle of the view.
    const unsigned char* centre = pixels + (90 * 320 + 160) * 3;
    EXPECT_GT(centre[0], 2 * centre[1]);
    stbi_image_free(pixels);

    const RunResult headless = offroad("--headless" + common);
    EXPECT_EQ(headless.code, 2);
    EXPECT_NE(headless.output.find("screenshot needs frames drawn"), std::string::npos) << headless.output;
    std::filesystem::remove_all(dir);
}

// A screenshot that cannot be saved fails the script at its line; it once said nothing and wrote
// through a link at the destination.
TEST(ScreenshotCommand, AScreenshotThatCannotBeSavedFailsTheScript) {
    const auto dir = std::filesystem::temp_directory_path() / ("offroad-shot-link-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "notes.txt") << "keep me";
    std::filesystem::create_symlink(dir / "notes.txt", dir / "shot.png");
    const auto script = dir / "shot.script";
    std::ofstream(script) << "# one shot\nat 0.2 screenshot " << (dir / "shot.png").string() << "\n";

    const RunResult r = offroad("--render --window 160x90 --data-dir '" + (dir / "data").string() +
                                "' --content '" OFFROAD_FIXTURES_DIR "/render' --script '" + script.string() + "'");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("line 2: at 0.2 screenshot"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("is a symbolic link"), std::string::npos) << r.output;
    std::ifstream notes(dir / "notes.txt");
    std::string kept;
    std::getline(notes, kept);
    EXPECT_TRUE(kept == "keep me") << "the screenshot went through the link";
    std::filesystem::remove_all(dir);
}
