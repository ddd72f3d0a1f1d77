#include "app/prefs_command.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "app/data_folder_guard.h"
#include "app/game_setup.h"
#include "backends/sqlite/sqlite_prefs_backend.h"
#include "engine/app/prefs.h"

namespace offroad {

namespace {

std::string format_value(const engine::PrefValue& v) {
    if (v.kind == engine::PrefValue::Kind::Int) return std::to_string(v.i);
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.f);
    return std::string(buf, end);
}

// A game saving right now holds the folder for a moment at most; a running game holds it for good.
constexpr double lock_wait_seconds = 2.0;

/// "int" or "float", as the command line names the kinds.
const char* kind_name(engine::PrefValue::Kind kind) {
    return kind == engine::PrefValue::Kind::Int ? "int" : "float";
}

int usage(std::ostream& err, const std::string& why) {
    err << "offroad prefs: " << why << "\n"
        << "usage: offroad prefs list | get KEY | set KEY int|float VALUE | reset --yes\n";
    return 2;
}

/// Reads a `set` command's VALUE as the KIND it names; returns 0, or the usage error's code.
int read_value(const std::string& kind, const std::string& text, std::ostream& err, engine::PrefValue& to_set) {
    const char* end = text.data() + text.size();
    if (kind == "int") {
        int32_t v = 0;
        auto [ptr, ec] = std::from_chars(text.data(), end, v);
        if (ec != std::errc() || ptr != end) return usage(err, "'" + text + "' is not a 32-bit integer");
        to_set = engine::PrefValue::of_int(v);
    } else if (kind == "float") {
        float v = 0;
        auto [ptr, ec] = std::from_chars(text.data(), end, v);
        if (ec != std::errc() || ptr != end || !std::isfinite(v))
            return usage(err, "'" + text + "' is not a number");
        to_set = engine::PrefValue::of_float(v);
    } else {
        return usage(err, "the kind is 'int' or 'float', not '" + kind + "'");
    }
    return 0;
}

/// Checks the command's words (and reads the value a `set` stores into `to_set`); returns 0, or
/// the usage error's code.
int check_words(const std::vector<std::string>& args, std::ostream& err, engine::PrefValue& to_set) {
    if (args.empty()) return usage(err, "what should it do?");
    const std::string& verb = args[0];
    if (verb == "list" && args.size() != 1) return usage(err, "list takes no more words");
    if (verb == "get" && args.size() != 2) return usage(err, "get takes one KEY");
    if (verb == "reset" && (args.size() != 2 || args[1] != "--yes"))
        return usage(err, "reset forgets every key; confirm with 'reset --yes'");
    if (verb == "set") {
        if (args.size() != 4) return usage(err, "set takes KEY int|float VALUE");
        if (args[1].empty()) return usage(err, "the KEY cannot be empty");
        return read_value(args[2], args[3], err, to_set);
    }
    if (verb != "list" && verb != "get" && verb != "reset")
        return usage(err, "unknown prefs command '" + verb + "'");
    return 0;
}

/// Stores `value` under `key` and writes the store; returns the exit code.
int set_key(engine::Prefs& prefs, const std::string& key, const engine::PrefValue& value, std::ostream& err) {
    // The game reads each key as one kind; a key stored as the other would read back as 0.
    if (auto stored = prefs.find(key); stored && stored->kind != value.kind)
        return usage(err,
                     "'" + key + "' is stored as " + kind_name(stored->kind) + ", not " + kind_name(value.kind));
    if (value.kind == engine::PrefValue::Kind::Int)
        prefs.set_int(key, value.i);
    else
        prefs.set_float(key, value.f);
    if (!prefs.flush()) {
        err << "offroad prefs: the store could not be written\n";
        return 1;
    }
    return 0;
}

} // namespace

int run_prefs_command(const std::vector<std::string>& args, const std::filesystem::path& data_dir,
                      std::ostream& out, std::ostream& err) {
    // Check the words before touching the store, so a typo never creates or rewrites a file.
    engine::PrefValue to_set;
    if (int code = check_words(args, err, to_set)) return code;
    const std::string& verb = args[0];

    engine::DataFolderLock folder_lock(data_dir);
    if (!lock_data_folder(folder_lock, lock_wait_seconds, "offroad prefs", err)) return 1;
    // Only a command that writes may set a damaged store aside; a look at it leaves it where it is.
    const bool writes = verb == "set" || verb == "reset";
    engine::SqlitePrefsBackend backend(store_file(data_dir), writes ? engine::SqlitePrefsBackend::Damaged::set_aside
                                                                    : engine::SqlitePrefsBackend::Damaged::leave);
    engine::Prefs prefs(backend);
    if (!prefs.loaded()) {
        err << "offroad prefs: cannot read the store " << backend.file().string() << "\n";
        return 1;
    }

    if (verb == "list") {
        for (const auto& [key, value] : prefs.entries())
            out << key << ' ' << kind_name(value.kind) << ' ' << format_value(value) << '\n';
        return 0;
    }
    if (verb == "get") {
        out << format_value(prefs.find(args[1]).value_or(engine::PrefValue::of_int(0))) << '\n';
        return 0;
    }
    if (verb == "reset") {
        if (prefs.reset()) return 0;
        err << "offroad prefs: the store could not be cleared\n";
        return 1;
    }
    return set_key(prefs, args[1], to_set, err);
}

} // namespace offroad
