// tocko_tap: the host program. Starts the shell window with the application library inside and
// runs the event loop until "Quit".

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tocko_version.h"
#include "host/launch_options.h"
#include "host/platform/platform_services.h"
#include "host/shell_window.h"
#include "host/single_instance.h"
#ifdef _WIN32
#include "host/platform/win32/command_line.h"
#endif

namespace {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
#ifdef _WIN32
    // Windows hands main() arguments in the ANSI code page; the wide command line has them all.
    (void)argc;
    (void)argv;
    return tocko::host::win32::commandLineArguments();
#else
    return {argv + std::min(argc, 1), argv + argc};
#endif
}

const char* environment(const char* name) {
    return std::getenv(name);
}

}  // namespace

int main(int argc, char** argv) {
    // SDL (audio output, controller rumble) would otherwise catch SIGINT and SIGTERM and turn
    // them into events nobody reads, and the program could no longer be stopped by signal.
    qputenv("SDL_NO_SIGNAL_HANDLERS", "1");
    // Taken before QApplication removes the arguments it understands itself.
    tocko::host::LaunchOptions options = tocko::host::launchOptions(commandLineArguments(argc, argv), environment);
    // Answered before QApplication, which would need a display.
    if (options.showHelp) {
        std::fputs(tocko::host::usageText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("tocko_tap %s\n", tocko::kAppVersion);
        return 0;
    }
    if (!options.unknownOption.empty()) {
        std::fprintf(stderr, "tocko_tap: unknown option '%s'\nOptions:\n%s", options.unknownOption.c_str(),
                     tocko::host::optionsText().c_str());
        return 2;
    }
    if (options.describeCapture) {
        std::fputs(tocko::host::platform::describeInputCapture().c_str(), stdout);
        return 0;
    }
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("TockoTap"));
    // The menu entry and the AppStream metadata carry this id; Wayland compositors match on it.
    QGuiApplication::setDesktopFileName(QStringLiteral("app.tockotap.TockoTap"));
    // Hidden windows and the tray keep the program alive; only "Quit" ends it.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start (menu entry, autostart plus a manual start) would capture every key twice:
    // it hands over to the running program instead, which shows its window as "Open Tocko" does.
    tocko::host::SingleInstance instance(tocko::host::SingleInstance::defaultFolder());
    if (!instance.claim()) {
        if (!options.startHidden) instance.askRunningInstanceToShow(1500);
        return 0;
    }

    tocko::host::ShellWindow window(options);
    QObject::connect(&instance, &tocko::host::SingleInstance::showRequested, &window, &tocko::host::ShellWindow::showWindow);
#ifdef _WIN32
    const QString appLibrary = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("app"));
#else
    const QString appLibrary = QStringLiteral("libapp.so");  // through the RUNPATH
#endif
    if (!window.create(appLibrary)) {
        std::fprintf(stderr, "tocko_tap: %s\n", qPrintable(window.errorString()));
        return 1;
    }
    window.showAtStart();
    return QApplication::exec();
}
