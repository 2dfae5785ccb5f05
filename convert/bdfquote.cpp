// bdfquote.cpp: the text of a BDF string property (bdfquote.h).
#include "convert/bdfquote.h"

void QuoteBdfString(char* pszOut, size_t cbOut, const char* pszText) {
    size_t n = 0;
    for (; *pszText != '\0' && n + 1 < cbOut; pszText++) {
        if (*pszText == '"') {
            if (n + 2 >= cbOut) break;
            pszOut[n++] = '"';
        }
        pszOut[n++] = *pszText;
    }
    pszOut[n] = '\0';
}
