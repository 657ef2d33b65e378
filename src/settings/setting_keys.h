#pragma once
#include <array>

// The settings' keys, one for each row of the settings table and typed by the row's kind: a flag
// key (a check box or radio button) reads as bool, a text key (a line edit) as its text, a list
// key as the list's state. A misspelt key, or a key of the wrong kind, then fails to compile
// rather than when a rarely-run path runs. Code names a setting by its key, as
// `settings.flag(setting::det_sec)`; only names that come from data (the settings file, a
// control's object name) are looked up as strings.

// The key's kind is its type; the name is the row's, exactly as the table spells it. A key is
// made explicitly, so a bare string is never taken for one.
struct FlagKey {
    constexpr explicit FlagKey(const char* row) : name(row) {}
    const char* name;
};
struct TextKey {
    constexpr explicit TextKey(const char* row) : name(row) {}
    const char* name;
};
struct ListKey {
    constexpr explicit ListKey(const char* row) : name(row) {}
    const char* name;
};

// Every row's key, once: FLAG, TEXT and LIST each take the row's name. The table's test checks
// that each names a row of its kind and that every row has one.
#define VELOCITRONE_SETTING_KEYS(FLAG, TEXT, LIST)                                                           \
    FLAG(c_pri_system)                                                                                       \
    TEXT(cpu_limit)                                                                                          \
    FLAG(c_high_app)                                                                                         \
    FLAG(c_low_app)                                                                                          \
    LIST(high_app)                                                                                           \
    LIST(low_app)                                                                                            \
    FLAG(log_scale_cpu)                                                                                      \
    FLAG(free_ram_auto)                                                                                      \
    TEXT(ram_limit)                                                                                          \
    FLAG(alert_page)                                                                                         \
    TEXT(page_limit)                                                                                         \
    TEXT(ram_qk)                                                                                             \
    FLAG(use_ram_qk)                                                                                         \
    FLAG(log_scale_mem)                                                                                      \
    TEXT(con_speed)                                                                                          \
    LIST(con_type)                                                                                           \
    LIST(con_speed_unit)                                                                                     \
    FLAG(log_scale_net)                                                                                      \
    FLAG(crash_recovery)                                                                                     \
    FLAG(quick_keys)                                                                                         \
    TEXT(quick)                                                                                              \
    FLAG(restart_shell)                                                                                      \
    FLAG(block_pops)                                                                                         \
    FLAG(allow_pops)                                                                                         \
    FLAG(det_sec)                                                                                            \
    FLAG(ask_sec)                                                                                            \
    TEXT(max_r)                                                                                              \
    TEXT(max_w)                                                                                              \
    TEXT(max_rw)                                                                                             \
    FLAG(log_scale_disk)                                                                                     \
    FLAG(show_tray)                                                                                          \
    FLAG(load_at_startup)                                                                                    \
    FLAG(RadioButton1)                                                                                       \
    FLAG(draw_tray_stats)                                                                                    \
    FLAG(metrics_serve)                                                                                      \
    TEXT(metrics_port)

namespace setting {

#define VELOCITRONE_FLAG_KEY(row) inline constexpr FlagKey row{#row};
#define VELOCITRONE_TEXT_KEY(row) inline constexpr TextKey row{#row};
#define VELOCITRONE_LIST_KEY(row) inline constexpr ListKey row{#row};
VELOCITRONE_SETTING_KEYS(VELOCITRONE_FLAG_KEY, VELOCITRONE_TEXT_KEY, VELOCITRONE_LIST_KEY)
#undef VELOCITRONE_FLAG_KEY
#undef VELOCITRONE_TEXT_KEY
#undef VELOCITRONE_LIST_KEY

// Every key with its kind, for checking the keys against the table.
enum class KeyKind { Flag, Text, List };
struct AnyKey {
    const char* name;
    KeyKind kind;
};
#define VELOCITRONE_FLAG_ANY(row) AnyKey{#row, KeyKind::Flag},
#define VELOCITRONE_TEXT_ANY(row) AnyKey{#row, KeyKind::Text},
#define VELOCITRONE_LIST_ANY(row) AnyKey{#row, KeyKind::List},
inline constexpr auto allKeys = std::to_array<AnyKey>(
    {VELOCITRONE_SETTING_KEYS(VELOCITRONE_FLAG_ANY, VELOCITRONE_TEXT_ANY, VELOCITRONE_LIST_ANY)});
#undef VELOCITRONE_FLAG_ANY
#undef VELOCITRONE_TEXT_ANY
#undef VELOCITRONE_LIST_ANY

} // namespace setting
