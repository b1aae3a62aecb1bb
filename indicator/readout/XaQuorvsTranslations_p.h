// SPDX-License-Identifier: MIT
// The library's own catalogues of its texts (the menus and the spoken states
// of the readout), embedded in it as resources. Not installed.
#pragma once

// Installs the catalogue for the language of the user interface
// (QLocale().uiLanguages()) into the running QCoreApplication, once for each
// application object; nothing without one, or for English, the language of
// the source texts. Called at the start of every QCoreApplication and again by
// every readout, so that a static library whose start-up function the linker
// left out still translates. Being installed first, the catalogue gives way to
// every translator the application installs after it.
void XaQuorvsLoadTranslations();
