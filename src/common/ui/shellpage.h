#pragma once
// A business page placed into the main window with setPageContent(). When
// the navigation switches to its page, the page loads itself.
namespace shopdesk {

class ShellPage {
public:
    virtual ~ShellPage() = default;
    virtual void activatePage() = 0;
};

} // namespace shopdesk
