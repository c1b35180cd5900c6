#include "app/packs/pack_archive.h"

#include "app/packs/pack_archive_reader.h"
#include "app/packs/pack_import_exception.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace tocko {

namespace {

using Listed = PackArchiveReader::Entry;

// Inflates every entry that inflates whole into its declared size, on up to four threads: the
// entries hold sounds of a few MB each, and inflating is most of an import. What went wrong with
// an entry is kept for it, so that the caller reports problems in archive order.
struct FirstPass {
    std::vector<std::optional<QByteArray>> data;
    std::vector<std::exception_ptr> errors;
};

FirstPass inflateDeclared(const QByteArray& bytes, const std::vector<Listed>& listed) {
    FirstPass pass{std::vector<std::optional<QByteArray>>(listed.size()),
                   std::vector<std::exception_ptr>(listed.size())};
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        try {
            // A reader of its own: a zip_t is not shared between threads.
            PackArchiveReader reader(bytes);
            for (std::size_t i = next++; i < listed.size(); i = next++) {
                try {
                    pass.data[i] = reader.readDeclared(listed[i]);
                } catch (...) {
                    pass.errors[i] = std::current_exception();
                }
            }
        } catch (...) {
            // No reader for this thread; the entries it did not take are inflated by the others
            // or again, one by one, by the caller.
        }
    };
    const std::size_t threads =
        std::min<std::size_t>({listed.size(), std::max(1u, std::thread::hardware_concurrency()), 4});
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running share the rest
        }
    }
    work();
    for (std::thread& helper : helpers) helper.join();
    return pass;
}

}  // namespace

PackArchive PackArchive::decode(const QByteArray& bytes) {
    PackArchiveReader reader(bytes);
    const std::vector<Listed>& listed = reader.files();

    // The declared sizes add up to no more than the limit, so the first pass stays within it.
    // In archive order, an entry it left out or found larger than declared is inflated within
    // what is left of the limit.
    FirstPass pass = inflateDeclared(bytes, listed);
    PackArchive result;
    std::int64_t budget = kPackSizeLimit;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (pass.errors[i]) std::rethrow_exception(pass.errors[i]);
        QByteArray data = pass.data[i] ? std::move(*pass.data[i]) : reader.read(listed[i], budget);
        if (data.size() > budget) throw PackImportException(QStringLiteral("The unpacked pack exceeds 25 MB."));
        budget -= data.size();
        result.add({listed[i].name, std::move(data)});
    }
    return result;
}

void PackArchive::add(PackArchiveEntry entry) {
    byName_.insert(entry.name, files_.size());
    files_.push_back(std::move(entry));
}

const PackArchiveEntry* PackArchive::find(const QString& name) const {
    const auto it = byName_.constFind(name);
    return it == byName_.constEnd() ? nullptr : &files_[*it];
}

}  // namespace tocko
