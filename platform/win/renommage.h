#pragma once
// The one rename of the platform, and the mark of a work in progress.
//
// Every swap by rename (a folder restored, an archive or a compacted database put in place, a
// settings file rewritten) goes through `renomme`, so that a test can stop a process just before
// any of them (`definitArretRenommage`), as a crash or a kill would.
//
// A work that leaves files behind when its process dies (a staging folder, a temporary archive)
// marks itself with a file it holds locked while it runs (`MarqueTravail`): the system frees that
// lock when the process ends, however it ends, so whoever finds the mark unlocked knows the work
// is dead and may finish it or clean up after it, on this computer or another of the network.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace win {

// `de` takes the name `vers` (Linux paths), replacing a file of that name in one step; false (and
// GetLastError) on failure.
bool renomme(const QString& deLinux, const QString& versLinux);

// Called before each rename with its two Linux paths; nothing by default. Tests kill a helper
// process there.
using ArretRenommage = std::function<void(const QString& deLinux, const QString& versLinux)>;
void definitArretRenommage(ArretRenommage arret);

class MarqueTravail
{
public:
    // Takes the mark of that path (Linux), creating its file; waits while another process holds
    // it when `attendre`, else gives nothing at once. Nothing as well when the file cannot be made.
    static std::optional<MarqueTravail> prend(const QString& cheminLinux, bool attendre);
    // The mark is released and its file removed: the work is over.
    ~MarqueTravail();
    MarqueTravail(MarqueTravail&& autre) noexcept;
    MarqueTravail& operator=(MarqueTravail&&) = delete;
    MarqueTravail(const MarqueTravail&) = delete;
    MarqueTravail& operator=(const MarqueTravail&) = delete;

    // What the work wrote in its mark (its journal), its first 64 KiB; empty for a new mark.
    QByteArray lit() const;
    // Replaces the mark's content, on disk before it returns.
    bool ecrit(const QByteArray& contenu);
    // The work keeps its mark file for whoever comes next (a mark given over, not ended).
    void garde() { m_retire = false; }

private:
    MarqueTravail(int fd, QString chemin)
        : m_fd(fd)
        , m_chemin(std::move(chemin))
    {
    }
    int m_fd = -1;
    QString m_chemin;
    bool m_retire = true;
};

} // namespace win
