// The object behind a window: which messages reach it, which object they
// reach, and that none reach it once the window or the object is gone.
#include "win32/base_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kavex {
namespace {

constexpr const wchar_t* kProbeClass = L"KavexBaseWindowProbe";
constexpr UINT kAnswer = WM_APP + 1;

// Something before the window part, so that the object and its BaseWindow
// part lie at different addresses.
struct Padding {
  virtual ~Padding() = default;
  int filler = 0;
};

// A hidden window that writes every message it is handed to a log kept
// outside the object, and answers kAnswer with its own number.
class Probe : public Padding, public BaseWindow<Probe> {
 public:
  Probe(std::vector<UINT>* log, LRESULT number) : log_(log), number_(number) {}

  bool Create() {
    return MakeWindow(0, kProbeClass, L"probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, nullptr,
                      nullptr, GetModuleHandleW(nullptr)) != nullptr;
  }
  // The handle the object knew while it handled WM_CREATE.
  HWND HandleAtCreate() const { return handleAtCreate_; }

 private:
  friend class BaseWindow<Probe>;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    log_->push_back(msg);
    if (msg == WM_CREATE) handleAtCreate_ = Handle();
    if (msg == kAnswer) return number_;
    return DefWindowProcW(Handle(), msg, wp, lp);
  }

  std::vector<UINT>* log_;
  LRESULT number_;
  HWND handleAtCreate_ = nullptr;
};

class BaseWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(Probe::RegisterWindowClass(GetModuleHandleW(nullptr), kProbeClass, nullptr));
  }
};

TEST_F(BaseWindowTest, EachWindowHandsItsMessagesToItsOwnObjectFromNcCreateOn) {
  std::vector<UINT> firstLog, secondLog;
  Probe first(&firstLog, 11);
  Probe second(&secondLog, 22);
  ASSERT_TRUE(first.Create());
  ASSERT_TRUE(second.Create());
  ASSERT_NE(first.Handle(), second.Handle());

  // The messages before WM_NCCREATE (WM_GETMINMAXINFO) have no object yet.
  ASSERT_FALSE(firstLog.empty());
  EXPECT_EQ(firstLog.front(), static_cast<UINT>(WM_NCCREATE));
  EXPECT_EQ(first.HandleAtCreate(), first.Handle());
  EXPECT_EQ(second.HandleAtCreate(), second.Handle());

  EXPECT_EQ(SendMessageW(first.Handle(), kAnswer, 0, 0), 11);
  EXPECT_EQ(SendMessageW(second.Handle(), kAnswer, 0, 0), 22);
  DestroyWindow(first.Handle());
  DestroyWindow(second.Handle());
}

TEST_F(BaseWindowTest, ADestroyedWindowLeavesItsObjectWithoutAHandle) {
  std::vector<UINT> log;
  Probe probe(&log, 1);
  ASSERT_TRUE(probe.Create());
  const HWND window = probe.Handle();
  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_EQ(probe.Handle(), nullptr);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), static_cast<UINT>(WM_NCDESTROY));
}

TEST_F(BaseWindowTest, AWindowOutlivingItsObjectNoLongerReachesIt) {
  std::vector<UINT> log;
  std::optional<Probe> probe(std::in_place, &log, 7);
  ASSERT_TRUE(probe->Create());
  const HWND window = probe->Handle();
  probe.reset();
  const std::size_t seen = log.size();

  // DefWindowProc answers now; the object's log stays as it was.
  EXPECT_EQ(SendMessageW(window, kAnswer, 0, 0), 0);
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_EQ(log.size(), seen);
}

}  // namespace
}  // namespace kavex
