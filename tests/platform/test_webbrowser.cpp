// Web panes: pages of the sample service and a refused address, with the progress events in
// the original's order and units, never inside Navigate; the page placed by Top and Left; the
// web engine loaded only once a pane is on screen, an address for a pane not yet shown kept
// until it is.
#include <gtest/gtest.h>

#include "platform/userint.h"
#include "platform/userint_internal.h"
#include "platform/webbrowser.h"
#include "sample_service.h"
#include "test_support.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTcpServer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// Chromium reads these when the first page is created; a run as root needs the first.
const bool Web_engine_environment = [] {
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
    return true;
}();

struct Progress {
    CAObjHandle handle;
    int progress;
    int progress_max;
};

std::vector<Progress> Received;
bool Inside_navigate = false;
int Events_inside_navigate = 0;

int Record_progress(CAObjHandle handle, void *data, int progress, int progressMax)
{
    if (Inside_navigate)
        ++Events_inside_navigate;
    Received.push_back({handle, progress, progressMax});
    return 0;
}

template <typename Condition> bool Wait_for(Condition condition, int milliseconds = 30000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The events of one pane, as (progress, progressMax) pairs.
std::vector<std::pair<int, int>> Events_of(CAObjHandle handle)
{
    std::vector<std::pair<int, int>> events;
    for (const Progress &p : Received)
        if (p.handle == handle)
            events.emplace_back(p.progress, p.progress_max);
    return events;
}

// Processes below this one (the sample service is one too) whose command line holds text.
int Child_processes_with(const std::string &text)
{
    std::map<std::string, std::string> parent_of;
    std::map<std::string, std::string> command_of;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state, ppid;
        if (!(stat >> pid >> name >> state >> ppid))
            continue;
        std::ifstream cmdline(entry.path() / "cmdline");
        parent_of[pid] = ppid;
        std::getline(cmdline, command_of[pid]);
    }
    std::string self = std::to_string(getpid());
    int count = 0;
    for (const auto &[pid, command] : command_of) {
        bool below = false;
        for (std::string up = parent_of[pid]; !up.empty() && up != "0" && !below;
             up = parent_of.count(up) ? parent_of[up] : "")
            below = up == self;
        count += below && command.find(text) != std::string::npos;
    }
    return count;
}

int Engine_processes() { return Child_processes_with("QtWebEngineProcess"); }

// Whether the engine's library is mapped into this process.
bool Engine_library_mapped()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libQt6WebEngineCore") != std::string::npos)
            return true;
    return false;
}

bool Load_ended(CAObjHandle handle)
{
    auto events = Events_of(handle);
    return events.size() >= 2 && events.back() == std::make_pair(0, 0);
}

// One load's events: start (0, 1000000), steps in percent x 10000, then (-1, 1000000), (0, 0).
void Expect_one_load(const std::vector<std::pair<int, int>> &events)
{
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), std::make_pair(0, 1000000));
    EXPECT_EQ(events[events.size() - 2], std::make_pair(-1, 1000000));
    EXPECT_EQ(events.back(), std::make_pair(0, 0));
    for (std::size_t i = 1; i + 2 < events.size(); ++i) {
        EXPECT_EQ(events[i].second, 1000000) << "event " << i;
        EXPECT_GE(events[i].first, 0) << "event " << i;
        EXPECT_LE(events[i].first, 1000000) << "event " << i;
        EXPECT_EQ(events[i].first % 10000, 0) << "event " << i;
    }
}

class Webbrowser_test : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        service_ = new Sample_service();
        service_->serve("/map.html",
                        "<html><body style='margin:0;background:#3060c0'>map</body></html>", 200,
                        {}, "text/html");
    }
    static void TearDownTestSuite()
    {
        delete service_;
        service_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(service_->running()) << "the sample service did not start";
        Received.clear();
        Events_inside_navigate = 0;
    }
    void TearDown() override
    {
        for (int panel : panels_)
            DiscardPanel(panel);
        QApplication::processEvents();
    }

    // A pane on a new panel, 300 x 200, shown or never shown.
    CAObjHandle New_pane(bool shown)
    {
        int panel = NewPanel(0, "pane", 50, 50, 240, 340);
        EXPECT_GT(panel, 0);
        panels_.push_back(panel);
        int control = NewCtrl(panel, CTRL_WEB_BROWSER, "", 10, 10);
        SetCtrlAttribute(panel, control, ATTR_WIDTH, 300);
        SetCtrlAttribute(panel, control, ATTR_HEIGHT, 200);
        if (shown)
            DisplayPanel(panel);
        CAObjHandle handle = 0;
        EXPECT_EQ(GetObjHandleFromActiveXCtrl(panel, control, &handle), 0);
        EXPECT_EQ(INET_DWebBrwsrEvnts2RegOnProgressChange(handle, Record_progress, nullptr, 1,
                                                          nullptr),
                  0);
        controls_[handle] = {panel, control};
        return handle;
    }

    int Navigate(CAObjHandle handle, const std::string &url)
    {
        Inside_navigate = true;
        int result = INET_IWebBrowser2Navigate(handle, nullptr, url.c_str(),
                                               CA_DefaultValueVariant(), CA_DefaultValueVariant(),
                                               CA_DefaultValueVariant(), CA_DefaultValueVariant());
        Inside_navigate = false;
        return result;
    }

    std::string Page(const std::string &name) const { return service_->url("/" + name); }

    // How often the service was asked for the map page.
    static int Page_requests()
    {
        int count = 0;
        for (const Service_request &request : service_->requests())
            count += request.path == "/map.html";
        return count;
    }

    static inline Sample_service *service_ = nullptr;
    std::vector<int> panels_;
    std::map<CAObjHandle, std::pair<int, int>> controls_;
};

int Refused_port()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    int port = probe.serverPort();
    probe.close();   // nothing listens there any more
    return port;
}

// First in the suite: the engine is not loaded before.
TEST_F(Webbrowser_test, engine_waits_for_a_shown_pane_and_a_kept_address_loads_when_shown)
{
    // Another site than the other pane's (Chromium would give it a renderer of its own).
    std::string other_site = Page("map.html").replace(7, 9, "localhost");
    ASSERT_EQ(other_site.rfind("http://localhost:", 0), 0u);
    CAObjHandle hidden = New_pane(false);   // like a view the user has not opened yet
    ASSERT_EQ(Navigate(hidden, "  " + other_site), 0);
    EXPECT_EQ(Browser_Current_url(hidden), other_site);
    Wait_for([] { return false; }, 500);
    EXPECT_FALSE(Browser_Engine_loaded());
    EXPECT_FALSE(Engine_library_mapped());
    EXPECT_EQ(Engine_processes(), 0);
    EXPECT_TRUE(Received.empty()) << "the meters stay at rest while the pane waits";
    EXPECT_FALSE(Browser_Has_page(hidden));

    int requests_before = Page_requests();
    CAObjHandle shown = New_pane(true);
    ASSERT_EQ(Navigate(shown, Page("map.html")), 0);
    EXPECT_TRUE(Browser_Engine_loaded());
    EXPECT_TRUE(Browser_Has_page(shown));
    EXPECT_TRUE(Received.empty());
    ASSERT_TRUE(Wait_for([&] { return Load_ended(shown); }));
    EXPECT_EQ(Events_inside_navigate, 0);
    Expect_one_load(Events_of(shown));
    int engine_processes = Engine_processes();
    EXPECT_GE(engine_processes, 1) << "a renderer serves the shown pane";
    EXPECT_TRUE(Events_of(hidden).empty()) << "the other pane still waits for the screen";
    EXPECT_EQ(Page_requests() - requests_before, 1);

    // Shown at last, the waiting pane loads the address it was given, in the same profile.
    DisplayPanel(controls_[hidden].first);
    ASSERT_TRUE(Wait_for([&] { return Load_ended(hidden); }));
    Expect_one_load(Events_of(hidden));
    EXPECT_EQ(Page_requests() - requests_before, 2) << "each pane fetched the page itself";
    ASSERT_NE(Browser_Profile(shown), nullptr);
    EXPECT_EQ(Browser_Profile(shown), Browser_Profile(hidden));
    EXPECT_EQ(Engine_processes(), engine_processes) << "one renderer serves every site";
    EXPECT_EQ(Child_processes_with("--type=gpu-process"), 0) << "the GPU work stays in process";
}

// A pane that has been on screen loads at once, hidden or not, as before.
TEST_F(Webbrowser_test, a_pane_with_its_page_loads_while_hidden)
{
    CAObjHandle pane = New_pane(true);
    ASSERT_EQ(Navigate(pane, Page("map.html")), 0);
    ASSERT_TRUE(Wait_for([&] { return Load_ended(pane); }));
    HidePanel(controls_[pane].first);
    Received.clear();
    ASSERT_EQ(Navigate(pane, Page("map.html")), 0);
    ASSERT_TRUE(Wait_for([&] { return Load_ended(pane); }));
    Expect_one_load(Events_of(pane));
}

// A pane on a panel that is never shown (the brand icon's) loads off screen once its window
// is shown; while the window is minimised a pane without a page keeps its address until the
// window is restored.
TEST_F(Webbrowser_test, a_pane_on_a_hidden_panel_loads_once_its_window_is_shown_or_restored)
{
    int window = NewPanel(0, "window", 50, 50, 300, 400);
    ASSERT_GT(window, 0);
    auto pane_on_child_panel = [&] {
        int child = NewPanel(window, "child", 0, 0, 240, 340);
        EXPECT_GT(child, 0);
        panels_.push_back(child);
        int control = NewCtrl(child, CTRL_WEB_BROWSER, "", 10, 10);
        CAObjHandle handle = 0;
        EXPECT_EQ(GetObjHandleFromActiveXCtrl(child, control, &handle), 0);
        INET_DWebBrwsrEvnts2RegOnProgressChange(handle, Record_progress, nullptr, 1, nullptr);
        return handle;
    };
    CAObjHandle first = pane_on_child_panel();
    ASSERT_EQ(Navigate(first, Page("map.html")), 0);
    Wait_for([] { return false; }, 500);
    EXPECT_TRUE(Events_of(first).empty()) << "the window is not on screen yet";

    DisplayPanel(window);
    ASSERT_TRUE(Wait_for([&] { return Load_ended(first); }));
    Expect_one_load(Events_of(first));

    SetPanelAttribute(window, ATTR_WINDOW_ZOOM, 1);
    CAObjHandle second = pane_on_child_panel();
    ASSERT_EQ(Navigate(second, Page("map.html")), 0);
    Wait_for([] { return false; }, 500);
    EXPECT_TRUE(Events_of(second).empty()) << "the window is minimised";
    SetPanelAttribute(window, ATTR_WINDOW_ZOOM, 0);
    ASSERT_TRUE(Wait_for([&] { return Load_ended(second); }));
    Expect_one_load(Events_of(second));
    panels_.push_back(window);
}

TEST_F(Webbrowser_test, refused_address_still_ends_its_progress)
{
    CAObjHandle pane = New_pane(true);
    ASSERT_EQ(Navigate(pane, "http://127.0.0.1:" + std::to_string(Refused_port()) + "/x.gif"), 0);
    EXPECT_TRUE(Received.empty());
    ASSERT_TRUE(Wait_for([&] { return Load_ended(pane); }));
    EXPECT_EQ(Events_inside_navigate, 0);
    Expect_one_load(Events_of(pane));
}

TEST_F(Webbrowser_test, refresh_reloads_the_page_and_needs_a_first_address)
{
    CAObjHandle pane = New_pane(true);
    EXPECT_EQ(INET_IWebBrowser2Refresh(pane, nullptr), 0);
    Wait_for([] { return false; }, 300);
    EXPECT_TRUE(Received.empty());
    EXPECT_FALSE(Browser_Has_page(pane));

    // Blanks inside the address are sent encoded.
    service_->serve("/a map.html", "<html><body>second</body></html>", 200, {}, "text/html");
    ASSERT_EQ(Navigate(pane, Page("a map.html")), 0);
    EXPECT_EQ(Browser_Current_url(pane), Page("a%20map.html"));
    ASSERT_TRUE(Wait_for([&] { return Load_ended(pane); }));
    Received.clear();

    Inside_navigate = true;
    EXPECT_EQ(INET_IWebBrowser2Refresh(pane, nullptr), 0);
    Inside_navigate = false;
    ASSERT_TRUE(Wait_for([&] { return Load_ended(pane); }));
    EXPECT_EQ(Events_inside_navigate, 0);
    Expect_one_load(Events_of(pane));
}

// A refresh while a new address is still loading (the timer's reload of the map just after
// the user chose another) goes on with that address; it does not bring back the page shown.
TEST_F(Webbrowser_test, refresh_during_a_load_asks_for_the_new_address_not_the_page_shown)
{
    CAObjHandle pane = New_pane(true);
    ASSERT_EQ(Navigate(pane, Page("map.html")), 0);
    ASSERT_TRUE(Wait_for([&] { return Load_ended(pane); }));
    service_->serve("/slow.html", "<html><body>slow</body></html>", 200, {}, "text/html");
    service_->set_fault("/slow.html", "stall_headers", {}, 1000, 1);
    int map_requests = Page_requests();
    Received.clear();

    ASSERT_EQ(Navigate(pane, Page("slow.html")), 0);
    Wait_for([] { return false; }, 200);
    EXPECT_EQ(INET_IWebBrowser2Refresh(pane, nullptr), 0);
    ASSERT_TRUE(Wait_for([&] {
        for (const Service_request &request : service_->requests())
            if (request.path == "/slow.html")
                return Load_ended(pane);
        return false;
    }));
    Wait_for([] { return false; }, 300);
    EXPECT_EQ(Page_requests(), map_requests) << "the page shown was loaded again";
    EXPECT_FALSE(Browser_Showing_fallback(pane));
    EXPECT_TRUE(Load_ended(pane));
}

TEST_F(Webbrowser_test, negative_top_and_left_shift_the_page_inside_the_control)
{
    CAObjHandle pane = New_pane(true);
    EXPECT_EQ(INET_IWebBrowser2SetFullScreen(pane, nullptr, VTRUE), 0);
    EXPECT_EQ(INET_IWebBrowser2SetResizable(pane, nullptr, VTRUE), 0);
    EXPECT_EQ(INET_IWebBrowser2SetTop(pane, nullptr, -25), 0);
    EXPECT_EQ(INET_IWebBrowser2SetLeft(pane, nullptr, -15), 0);
    EXPECT_EQ(Browser_Full_screen(pane), VTRUE);
    EXPECT_EQ(Browser_Resizable(pane), VTRUE);
    ASSERT_EQ(Navigate(pane, Page("map.html")), 0);

    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(Browser_Page_rect(pane, &left, &top, &width, &height), 0);
    EXPECT_EQ(std::vector<int>({left, top, width, height}), std::vector<int>({-15, -25, 315, 225}));

    // The page follows the control when it is resized.
    auto [panel, control] = controls_[pane];
    SetCtrlAttribute(panel, control, ATTR_WIDTH, 200);
    QApplication::processEvents();
    ASSERT_EQ(Browser_Page_rect(pane, &left, &top, &width, &height), 0);
    EXPECT_EQ(width, 215);
    ASSERT_TRUE(Wait_for([&] { return Load_ended(pane); }));
}

// The colour of the control's pixel at (x, y), page included, as the user sees it.
QRgb Pixel_at(int panel, int control, int x, int y)
{
    return Userint_Ctrl_widget(panel, control)->grab().toImage().pixel(x, y) & 0xFFFFFF;
}

// The offsets the program gives its panes take away the margins of the browser control the
// pages were made for: 15 above and 10 beside. A page with margins of its own keeps them. An
// image alone is shown whole on white, its corner at the control's.
TEST_F(Webbrowser_test, pages_have_the_original_margins_that_the_offsets_take_away)
{
    const std::string square = "<div style='width:40px;height:40px;background:#f00'></div>";
    service_->serve("/plain.html", "<html><body>" + square + "</body></html>", 200, {},
                    "text/html");
    service_->serve("/own.html", "<html><body style='margin:0'>" + square + "</body></html>",
                    200, {}, "text/html");
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    service_->serve("/square.png", png.toStdString(), 200, {}, "image/png");

    struct Case {
        const char *page;
        int top, left;
        QPoint inside, outside;     // a pixel of the square and one just past it
    } cases[] = {
        {"plain.html", -15, -10, {39, 39}, {41, 41}},    // the square at the corner
        {"own.html", -15, -10, {5, 5}, {31, 26}},         // cut by the offsets, as intended
        // An image alone lies whole at the control's corner, whatever the offsets (the map
        // pane's, the brand icon's).
        {"square.png", -25, -15, {39, 39}, {41, 41}},
        {"square.png", -17, -12, {39, 39}, {41, 41}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        CAObjHandle pane = New_pane(true);
        INET_IWebBrowser2SetTop(pane, nullptr, c.top);
        INET_IWebBrowser2SetLeft(pane, nullptr, c.left);
        ASSERT_EQ(Navigate(pane, Page(c.page)), 0);
        ASSERT_TRUE(Wait_for([&] { return Load_ended(pane); }));
        auto [panel, control] = controls_[pane];
        // The page is drawn a moment after its load ends, and its sheet applies a moment
        // after the first picture of it: wait for the whole picture.
        auto drawn = [&] {
            return Pixel_at(panel, control, 0, 0) == 0xFF0000 &&
                   Pixel_at(panel, control, c.inside.x(), c.inside.y()) == 0xFF0000 &&
                   Pixel_at(panel, control, c.outside.x(), c.outside.y()) == 0xFFFFFF;
        };
        Wait_for(drawn, 3000);
        EXPECT_EQ(Pixel_at(panel, control, 0, 0), 0xFF0000u);
        EXPECT_EQ(Pixel_at(panel, control, c.inside.x(), c.inside.y()), 0xFF0000u);
        EXPECT_EQ(Pixel_at(panel, control, c.outside.x(), c.outside.y()), 0xFFFFFFu);
    }
}

TEST_F(Webbrowser_test, calls_fail_on_unknown_controls_discarded_panes_and_odd_arguments)
{
    CAObjHandle handle = 0;
    EXPECT_NE(GetObjHandleFromActiveXCtrl(0, 2, &handle), 0);
    EXPECT_NE(GetObjHandleFromActiveXCtrl(-1, 2, &handle), 0);
    EXPECT_EQ(handle, 0);
    // Handle 0 (the pane never found), a negative one and one never given out.
    for (CAObjHandle bad : {0, -1, 12345}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(Navigate(bad, Page("map.html")), 0);
        EXPECT_NE(INET_IWebBrowser2Refresh(bad, nullptr), 0);
        EXPECT_NE(INET_IWebBrowser2SetFullScreen(bad, nullptr, VTRUE), 0);
        EXPECT_NE(INET_IWebBrowser2SetResizable(bad, nullptr, VTRUE), 0);
        EXPECT_NE(INET_IWebBrowser2SetTop(bad, nullptr, -5), 0);
        EXPECT_NE(INET_IWebBrowser2SetLeft(bad, nullptr, -5), 0);
        EXPECT_NE(INET_DWebBrwsrEvnts2RegOnProgressChange(bad, Record_progress, nullptr, 1,
                                                          nullptr),
                  0);
    }

    CAObjHandle pane = New_pane(false);
    CAObjHandle again = 0;
    auto [panel, control] = controls_[pane];
    EXPECT_EQ(GetObjHandleFromActiveXCtrl(panel, control, &again), 0);
    EXPECT_EQ(again, pane);
    EXPECT_NE(INET_IWebBrowser2Navigate(pane, nullptr, nullptr, CA_DefaultValueVariant(),
                                        CA_DefaultValueVariant(), CA_DefaultValueVariant(),
                                        CA_DefaultValueVariant()),
              0);
    CA_variant post{false};
    EXPECT_NE(INET_IWebBrowser2Navigate(pane, nullptr, Page("map.html").c_str(),
                                        CA_DefaultValueVariant(), CA_DefaultValueVariant(), post,
                                        CA_DefaultValueVariant()),
              0);

    DiscardPanel(panel);
    panels_.clear();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(Navigate(pane, Page("map.html")), 0);
    EXPECT_NE(INET_IWebBrowser2SetTop(pane, nullptr, 0), 0);
}

}  // namespace
