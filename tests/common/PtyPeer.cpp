/*
 * Passes writes on to the line and reports a failed write as a test failure with its errno.
 */
#include "tests/common/PtyPeer.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace serial_test {

void PtyPeer::Send(const std::string& bytes) {
    if (!m_line.Send(bytes))
        ADD_FAILURE() << "peer write failed: errno " << errno;
}

} // namespace serial_test
