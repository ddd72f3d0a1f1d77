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
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                std::string(OFFROAD_BIN) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) output.append(buf.data(), n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

/// An empty folder of the test's own in the temporary directory.
std::filesystem::path fresh_dir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

TEST(ScreenshotCommand, RenderRunsWriteWhatTheWindowShowsAndHeadlessOnesRefuse) {
    const auto dir = fresh_dir("offroad-shot");
    const auto shot = dir / "box.png";
    const auto script = dir / "shot.script";
    std::ofstream(script) << "at 0.2 screenshot " << shot.string() << "\n";
    const std::string common = " --data-dir '" + (dir / "data").string() +
                               "' --content '" OFFROAD_FIXTURES_DIR "/render' --script '" + script.string() + "'";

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

// A script's F3 and F12 reach the window as the keyboard's do: the overlay shows in the next
// frame drawn, and F12 writes a screenshot into the data folder. Keys once went only to the game.
TEST(ScreenshotCommand, ScriptKeysReachTheOverlayAndTheScreenshot) {
    const auto dir = fresh_dir("offroad-shot-keys");
    const auto plain = dir / "plain.png";
    const auto overlay = dir / "overlay.png";
    const auto script = dir / "keys.script";
    std::ofstream(script) << "at 0.2 screenshot " << plain.string() << "\nkey tap F3\nat 0.4 screenshot "
                          << overlay.string() << "\nkey tap F12\nat 0.5 expect log \"Screenshot saved to\"\n";

    const RunResult r = offroad("--render --window 320x180 --data-dir '" + (dir / "data").string() +
                                "' --content '" OFFROAD_FIXTURES_DIR "/render' --script '" + script.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    int w = 0, h = 0, channels = 0;
    unsigned char* before = stbi_load(plain.string().c_str(), &w, &h, &channels, 3);
    unsigned char* after = stbi_load(overlay.string().c_str(), &w, &h, &channels, 3);
    ASSERT_TRUE(before && after);
    // The overlay's panel covers the top-left corner; the box in the middle stays as it was.
    int changed_corner = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            for (int c = 0; c < 3; ++c) changed_corner += before[(y * w + x) * 3 + c] != after[(y * w + x) * 3 + c];
    EXPECT_GT(changed_corner, 100) << "F3 from the script showed no overlay";
    const int centre = ((h / 2) * w + w / 2) * 3;
    EXPECT_EQ(before[centre], after[centre]);
    stbi_image_free(before);
    stbi_image_free(after);
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data" / "screenshots"))
        shots += entry.path().extension() == ".png";
    EXPECT_EQ(shots, 1) << "F12 from the script wrote no screenshot";
    std::filesystem::remove_all(dir);
}

// A screenshot that cannot be saved fails the script at its line; it once said nothing and wrote
// through a link at the destination.
TEST(ScreenshotCommand, AScreenshotThatCannotBeSavedFailsTheScript) {
    const auto dir = fresh_dir("offroad-shot-link");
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

// F12 shots go into the data folder's own screenshots folder, never through a link in its place.
TEST(ScreenshotCommand, F12RefusesAScreenshotsFolderThatIsALink) {
    const auto dir = fresh_dir("offroad-shot-folder-link");
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "elsewhere");
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "data" / "screenshots");
    const auto script = dir / "keys.script";
    std::ofstream(script) << "at 0.2 key tap F12\nat 0.4 expect log \"Screenshot not saved\"\n";

    const RunResult r = offroad("--render --window 160x90 --data-dir '" + (dir / "data").string() +
                                "' --content '" OFFROAD_FIXTURES_DIR "/render' --script '" + script.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("screenshots': it is a symbolic link"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere")) << "the shot went through the link";
    std::filesystem::remove_all(dir);
}
