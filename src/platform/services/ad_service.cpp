/*
 * Turns ad completion and error values into fixed lower-case text, and completion text back into
 * its value. Parsing compares against the naming function's own output, so both directions share
 * one set of words.
 */
#include "platform/services/ad_service.hpp"

namespace pustosh {

const char* adCompletionName(AdCompletion c) {
    switch (c) {
        case AdCompletion::Completed:
            return "completed";
        case AdCompletion::Skipped:
            return "skipped";
        // Leaves the switch for the shared return, which also catches a number outside the
        // enumerators.
        case AdCompletion::Unknown:
            break;
    }
    return "unknown";
}

// The match is exact and case-sensitive. On false, out keeps its old value; "unknown" is a
// successful parse that yields Unknown.
bool parseAdCompletion(const std::string& s, AdCompletion& out) {
    // A new enumerator must join this list as well as the switch, or its name will not parse.
    for (AdCompletion c : {AdCompletion::Completed, AdCompletion::Skipped, AdCompletion::Unknown})
        if (s == adCompletionName(c)) {
            out = c;
            return true;
        }
    return false;
}

const char* adErrorName(AdInitError e) {
    switch (e) {
        case AdInitError::InternalError:
            return "internal error";
        case AdInitError::InvalidArgument:
            return "invalid argument";
        case AdInitError::Unknown:
            break;
    }
    return "unknown";
}

// Overloads are picked by the enum's type, so equal texts can come from different enums.
const char* adErrorName(AdLoadError e) {
    switch (e) {
        case AdLoadError::NotInitialized:
            return "not initialised";
        case AdLoadError::NoFill:
            return "no fill";
        case AdLoadError::InvalidArgument:
            return "invalid argument";
        case AdLoadError::InternalError:
            return "internal error";
        case AdLoadError::Unknown:
            break;
    }
    return "unknown";
}

const char* adErrorName(AdShowError e) {
    switch (e) {
        case AdShowError::NotInitialized:
            return "not initialised";
        case AdShowError::NotReady:
            return "not ready";
        case AdShowError::AlreadyShowing:
            return "already showing";
        case AdShowError::Interrupted:
            return "interrupted";
        case AdShowError::InternalError:
            return "internal error";
        case AdShowError::Unknown:
            break;
    }
    return "unknown";
}

}  // namespace pustosh
