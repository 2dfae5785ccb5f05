// The headless host: surfaces in memory, input injected by tests and the
// batch front end, message boxes answered by a policy, a virtual clock.
#pragma once
#include "win16.h"

#include <functional>
#include <string>
#include <vector>

namespace headless {

// Makes the headless driver the platform's host. Safe to call again.
void Install();

struct MESSAGE_BOX_RECORD {
    std::string sText;     // code page 932, as the program passed it
    std::string sCaption;
    UINT fuStyle = 0;
    int nAnswer = 0;       // what the policy answered
};
// Answers a message box instead of a user. The default answers IDOK to
// MB_OK boxes and IDYES to MB_YESNO boxes.
using MessageBoxPolicy = std::function<int(const MESSAGE_BOX_RECORD&)>;
void SetMessageBoxPolicy(MessageBoxPolicy policy);
// Every message box shown since the last ClearMessageBoxes, in order.
const std::vector<MESSAGE_BOX_RECORD>& MessageBoxes();
void ClearMessageBoxes();

}  // namespace headless
