#pragma once

#include <optional>

// A window's own busy flag: set while one of its runs (a programming run, a
// poll, a read-out) talks to the instrument, so that its other handlers and
// its poll ticks stay out. A run enters it through a scope that lowers the
// flag however the run ends.
//
//     const auto busy = m_busy.enter();
//     if (!busy)
//         return; // another run of this window is under way
class BusyFlag {
public:
    class Scope {
    public:
        explicit Scope(BusyFlag& flag) : m_flag(&flag) { m_flag->m_busy = true; }
        ~Scope() {
            if (m_flag)
                m_flag->m_busy = false;
        }
        Scope(Scope&& other) noexcept : m_flag(other.m_flag) { other.m_flag = nullptr; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        Scope& operator=(Scope&&) = delete;

    private:
        BusyFlag* m_flag;
    };

    bool busy() const { return m_busy; }

    // The scope of a run, or nothing when the window is busy already.
    [[nodiscard]] std::optional<Scope> enter() {
        if (m_busy)
            return std::nullopt;
        return std::optional<Scope>(std::in_place, *this);
    }

private:
    bool m_busy = false;
};
