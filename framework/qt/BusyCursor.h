#pragma once

namespace fw::qt {

// The busy cursor over every window of the program while work on the user-interface thread may
// take longer than the operator can wait without a sign (opening, saving, a view switch on a large
// document, the error map, exports, printing). Nested scopes keep it until the outermost ends.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // The normal arrow while the work asks the operator something (a message box, a file dialog);
    // does nothing when no busy cursor is shown.
    class Pause {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        bool m_paused = false;
    };

    // The busy cursor from now until the event loop has handled what is pending, the paint of a
    // new window included, for work whose cost comes after the handler that starts it.
    static void UntilIdle();

    // Whether the busy cursor is what the program shows now.
    static bool Shown();
};

} // namespace fw::qt
