// A top-level window for the window tests, made as a browser or any other program makes one:
//   vt_test_window --class CLASS --title TITLE --size WxH [--role ROLE] [--transient-for ID]
//                  [--iconic]
// Prints the window's id (decimal) once it has asked to be shown, then waits. Asked to close through
// WM_DELETE_WINDOW it exits 0; a lost display exits 2, bad arguments 64.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Interns the name with one round trip to the server. The second argument 0 creates an atom that
// doesn't exist yet, so XCB_ATOM_NONE comes back only when the reply itself failed.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// Format 8 makes the length a byte count taken from the string's own size, so NUL bytes inside the
// text are stored too; WM_CLASS depends on that.
void setText(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type, const std::string& s) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, prop, type, 8, uint32_t(s.size()), s.data());
}

} // namespace

int main(int argc, char** argv) {
    std::string cls = "vt_test_window", title = "Test Window", role;
    unsigned width = 400, height = 300;
    unsigned long owner = 0;
    bool iconic = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        // An option that needs a value but stands last fails hasValue and falls through to the
        // error branch. So does a size such as 400, because both numbers must be read.
        if (a == "--class" && hasValue)
            cls = argv[++i];
        else if (a == "--title" && hasValue)
            title = argv[++i];
        else if (a == "--role" && hasValue)
            role = argv[++i];
        else if (a == "--size" && hasValue && std::sscanf(argv[++i], "%ux%u", &width, &height) == 2)
            continue;
        else if (a == "--transient-for" && hasValue)
            owner = std::strtoul(argv[++i], nullptr, 0);
        else if (a == "--iconic")
            iconic = true;
        else {
            std::fprintf(stderr, "vt_test_window: bad argument %s\n", a.c_str());
            return 64;
        }
    }
    // The limit also keeps both numbers within the uint16_t casts below; X refuses a window with a
    // zero side.
    if (width == 0 || height == 0 || width > 4000 || height > 4000)
        return 64;

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even on failure, so the error has to be asked for
    // here.
    if (xcb_connection_has_error(c))
        return 2;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    // The values must stand in the order of their mask bits: the background pixel comes before the
    // event mask.
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 50, 50, uint16_t(width), uint16_t(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);

    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    setText(c, w, atom(c, "_NET_WM_NAME"), utf8, title);
    setText(c, w, XCB_ATOM_WM_NAME, utf8, title);
    // WM_CLASS holds the instance and the class name, each ended by a NUL. The default name of 14
    // characters gives 30 bytes.
    const std::string wmClass = cls + '\0' + cls + '\0';
    setText(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wmClass);
    if (!role.empty())
        setText(c, w, atom(c, "WM_WINDOW_ROLE"), XCB_ATOM_STRING, role);
    if (owner != 0) {
        // A format 32 property is read as 32-bit items, while unsigned long may be wider, hence
        // the narrowed copy.
        const uint32_t ownerId = uint32_t(owner);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &ownerId);
    }
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(c, "WM_DELETE_WINDOW");
    // Without this protocol a window manager would cut the connection to close the window instead
    // of sending the message the loop below waits for.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
    // The size the program asks for, so the window manager keeps it; the state it starts in.
    uint32_t sizeHints[18] = {};
    sizeHints[0] = (1u << 3) | (1u << 4); // program-specified size and minimum size
    sizeHints[3] = width;
    sizeHints[4] = height;
    sizeHints[5] = width;
    sizeHints[6] = height;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        sizeHints);
    // The third item is the initial state, 3 for iconic and 1 for normal. It must be set before
    // the window is mapped, since the window manager reads it then.
    const uint32_t hints[9] = {2 /* StateHint */, 0, iconic ? 3u : 1u, 0, 0, 0, 0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    xcb_map_window(c, w);
    xcb_flush(c);
    std::printf("%u\n", unsigned(w));
    // Into a pipe stdout is buffered in full, so without this flush a reader would wait for the id
    // while the program waits for events.
    std::fflush(stdout);

    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        // The mask drops the top bit, which marks events sent by another client, as this message
        // is. The answer is worked out before the event is freed.
        const bool asked = (e->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                           reinterpret_cast<xcb_client_message_event_t*>(e)->type == protocols &&
                           reinterpret_cast<xcb_client_message_event_t*>(e)->data.data32[0] == deleteWindow;
        std::free(e);
        if (asked) {
            xcb_destroy_window(c, w);
            xcb_disconnect(c);
            return 0;
        }
    }
    // xcb_wait_for_event returns null once the connection is broken, which ends the loop.
    return 2;
}
