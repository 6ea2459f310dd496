#pragma once

#include "foundation/logic/Clock.h"

// Fixes "now" while it lives; advance() moves it on.
class FixedClock {
  public:
    explicit FixedClock(const QDateTime &at) : m_now(at)
    {
        clock_seam::setNowProvider([this] { return m_now; });
    }
    ~FixedClock() { clock_seam::setNowProvider({}); }
    void advance(int seconds) { m_now = m_now.addSecs(seconds); }
    void set(const QDateTime &at) { m_now = at; }

  private:
    QDateTime m_now;
};
