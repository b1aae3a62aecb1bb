// SPDX-License-Identifier: MIT
// Whether the application is handling a request to quit. Not installed.
#pragma once

// Starts watching the application for a request to quit (the last main
// window closed, or quit() called). Safe to call more than once.
void XaQuorvsWatchApplicationQuit();

// True while the application handles a request to quit: a floating window
// then closes instead of minimising, so that it never holds the program open.
bool XaQuorvsApplicationQuitting();
