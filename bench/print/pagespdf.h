#pragma once
// The pages of a PDF file, for the print benches to check that both sides wrote the same pages.
// Header-only.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <libdeflate.h>
#include <memory>

namespace vzbench {

// The page objects of the PDF file, -1 when it cannot be read.
inline qsizetype pagesPdf(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // "/Type", blanks, "/Page" not followed by a letter (not "/Pages"): searched in the bytes, as
    // a pattern over the text of a file of hundreds of megabytes took longer than the edition.
    const QByteArray octets = f.readAll();
    const auto blanc
        = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; };
    const auto lettre = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    qsizetype pages = 0;
    for (qsizetype i = octets.indexOf("/Type"); i >= 0; i = octets.indexOf("/Type", i)) {
        i += 5;
        qsizetype j = i;
        while (j < octets.size() && blanc(octets.at(j)))
            ++j;
        if (octets.mid(j, 5) != "/Page") continue;
        j += 5;
        if (j == octets.size() || !lettre(octets.at(j))) ++pages;
    }
    return pages;
}

// The content of the PDF file's streams, the compressed ones inflated (the bytes of a stream
// that cannot be inflated left out): what its pages draw, for a writer that writes its texts as
// literal strings. Empty when the file cannot be read.
inline QByteArray fluxPdf(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray octets = f.readAll();
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    QByteArray r;
    for (qsizetype i = octets.indexOf("stream\n"); d && i >= 0; i = octets.indexOf("stream\n", i)) {
        i += 7;
        const qsizetype fin = octets.indexOf("endstream", i);
        if (fin < 0) break;
        const QByteArrayView flux(octets.constData() + i, fin - i);
        QByteArray sortie(qMax<qsizetype>(4096, flux.size() * 8), Qt::Uninitialized);
        for (;;) {
            size_t n = 0;
            const libdeflate_result res = libdeflate_zlib_decompress(
                d.get(), flux.data(), size_t(flux.size()), sortie.data(), size_t(sortie.size()), &n);
            if (res == LIBDEFLATE_INSUFFICIENT_SPACE && sortie.size() < (qsizetype(1) << 28)) {
                sortie.resize(sortie.size() * 4);
                continue;
            }
            if (res == LIBDEFLATE_SUCCESS)
                r += QByteArrayView(sortie.constData(), qsizetype(n));
            else
                r += flux;
            break;
        }
        i = fin + 9;
    }
    return r;
}

} // namespace vzbench
