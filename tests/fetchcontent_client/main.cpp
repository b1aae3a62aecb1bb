// SPDX-License-Identifier: MIT
// The readout widget and the version header of a library built as a part of
// this project.
#include <QApplication>
#include <XaQuorvsIndicator.h>
#include <xaquorvs_version.h>

#include <cstdio>
#include <cstring>

// A mismatch stops the build, before any of the checks in main can run.
static_assert(XAQUORVS_VERSION
                  == XAQUORVS_VERSION_CHECK(XAQUORVS_VERSION_MAJOR, XAQUORVS_VERSION_MINOR,
                                            XAQUORVS_VERSION_PATCH),
              "XAQUORVS_VERSION is made of its parts");
// In each pair a higher part rises while the lower ones fall, as in 3.1.0 against 3.0.9, so a
// packing that lets a lower part outweigh a higher one does not compile.
static_assert(XAQUORVS_VERSION_CHECK(3, 1, 0) > XAQUORVS_VERSION_CHECK(3, 0, 9)
                  && XAQUORVS_VERSION_CHECK(4, 0, 0) > XAQUORVS_VERSION_CHECK(3, 9, 9),
              "XAQUORVS_VERSION_CHECK orders versions");

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    XaQuorvsIndicator readout;
    readout.setUnits(QStringLiteral("V"));
    readout.setValue(2.5);
    bool ok = readout.text() == QLatin1String("dec : 2.5 V");
    // A wrong readout does not return early, so one run reports a version mismatch too.
    if (!ok)
        std::fprintf(stderr, "readout shows '%s'\n", qPrintable(readout.text()));
    char parts[32];
    std::snprintf(parts, sizeof parts, "%d.%d.%d", XAQUORVS_VERSION_MAJOR, XAQUORVS_VERSION_MINOR,
                  XAQUORVS_VERSION_PATCH);
    // The string and the numeric parts are separate macros; each must match EXPECTED_VERSION,
    // since one could be right alone.
    if (std::strcmp(XAQUORVS_VERSION_STR, EXPECTED_VERSION) != 0
        || std::strcmp(parts, EXPECTED_VERSION) != 0) {
        std::fprintf(stderr, "xaquorvs_version.h has %s (%s), the project %s\n",
                     XAQUORVS_VERSION_STR, parts, EXPECTED_VERSION);
        ok = false;
    }
    return ok ? 0 : 1;
}
