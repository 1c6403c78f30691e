// The stack of open RTF groups, each with its own formatting state. Groups nested deeper
// than kMaxDepth are only counted, and read past as a whole.
#pragma once

#include "RtfState.h"

#include <vector>

namespace corvidel::richtext::detail {

class RtfGroupStack
{
public:
    static constexpr int kMaxDepth = 250;

    bool empty() const { return m_stack.empty(); }
    bool overflowing() const { return m_overflow > 0; }

    // The innermost group's state; only while a group is open.
    State &state() { return m_stack.back(); }
    const State &state() const { return m_stack.back(); }

    // Where text goes now: nowhere inside groups nested too deep or outside every group.
    Dest dest() const { return m_overflow > 0 || m_stack.empty() ? Dest::Skip : m_stack.back().dest; }

    // A new group starts with its parent's state, except what only its own end may finish.
    void open()
    {
        if (m_overflow > 0 || int(m_stack.size()) >= kMaxDepth) {
            ++m_overflow;
            return;
        }
        if (m_stack.empty()) {
            m_stack.emplace_back();
            return;
        }
        m_stack.push_back(m_stack.back());
        m_stack.back().finish = Finish::None;
    }

    // A group ends: true when it was one nested too deep (or none is open), so there is
    // nothing to take off.
    bool closeSkipped()
    {
        if (m_overflow > 0) {
            --m_overflow;
            return true;
        }
        return m_stack.empty();
    }

    // Takes the innermost group off the stack.
    State pop()
    {
        State popped = std::move(m_stack.back());
        m_stack.pop_back();
        return popped;
    }

    // A truncated file: the groups nested too deep are given up, so the rest can be closed.
    void endOverflow() { m_overflow = 0; }

private:
    std::vector<State> m_stack;
    int m_overflow = 0;
};

} // namespace corvidel::richtext::detail
