#include <QApplication>
#include <gtest/gtest.h>

// Screen tests need an application object; without a display they run offscreen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Under the leak checker: what system libraries keep for the life of the process is none of
// ours: the D-Bus library that Qt loads on a real display, the scroller a PDF view grabs and
// the PDF page renderer's thread.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:QScroller::grabGesture\n"
           "leak:libQt6Pdf.so\n";
}
