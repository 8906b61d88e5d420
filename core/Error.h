// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace tavrix {

/// An error the operator is meant to read: its message is the system's own text
/// ("'1.2.3' is not a valid floating point value", "Unable to write to ..."), shown
/// as it stands in the default error box.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

/// The text of the default error box: the message, with a full stop appended when its
/// last character sorts after the full stop (letters and digits do; "!" and ")" do not).
std::string errorBoxText(std::string_view message);

} // namespace tavrix
