#include "app/services/http_exchange.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#ifdef Q_OS_WIN
#include <QCoreApplication>
#else
#include <dlfcn.h>
#endif

namespace tocko {
namespace {

// The folder of the module holding this code (the application library, or a test program).
QString ownFolder() {
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath();
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
}

// Loaded once and kept for the rest of the run: replies under way run its code.
ExchangeHttpFunction networkExchange() {
    static const ExchangeHttpFunction exchange = []() -> ExchangeHttpFunction {
        QLibrary library(QDir(ownFolder()).filePath(QStringLiteral("tocko_network")));
        library.setLoadHints(QLibrary::PreventUnloadHint);
        using Entry = ExchangeHttpFunction (*)();
        const auto entry = reinterpret_cast<Entry>(library.resolve(kExchangeHttpSymbol));
        return entry ? entry() : nullptr;
    }();
    return exchange;
}

}  // namespace

QCoro::Task<HttpResponse> exchangeHttp(HttpRequest request, HttpLimits limits) {
    const ExchangeHttpFunction exchange = networkExchange();
    if (!exchange) throw HttpExchangeError("The network library could not be loaded.");
    auto answer = exchange(std::move(request), limits);
    co_return co_await std::move(answer);
}

}  // namespace tocko
