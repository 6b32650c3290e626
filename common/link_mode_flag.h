#pragma once

// A flag of the link state that announces every change of its own
// (link_mode_signal, common/link_mode.h): g_demo_mode and g_no_port, so that
// whatever shows the mode follows it as it comes and goes without watching
// the flags.
class LinkModeFlag {
public:
    LinkModeFlag() = default;
    LinkModeFlag(const LinkModeFlag&) = default;
    // A reset of the shared values is a change like any other.
    LinkModeFlag& operator=(const LinkModeFlag& other) { return *this = other.m_on; }
    LinkModeFlag& operator=(bool on);
    operator bool() const { return m_on; }

private:
    bool m_on = false;
};
