#pragma once
// The lock file beside a database ("Vurezo.ldb" beside "Vurezo.mdb"), as Jet keeps one:
// who is connected (one slot per connection, with its workstation name), exclusive opens,
// and record locks taken by pessimistic edits. Byte-range locks owned by the open file
// (not the process), so that two connections of one process exclude each other as two
// processes do.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace dao::detail {

class FichierVerrous
{
public:
    FichierVerrous() = default;
    ~FichierVerrous();
    FichierVerrous(const FichierVerrous&) = delete;
    FichierVerrous& operator=(const FichierVerrous&) = delete;

    static QString cheminPour(const QString& cheminBase);

    // Raises 3051 when another connection holds the database exclusively (or, for an
    // exclusive open, when anyone else holds it). Without a writable folder, locks are
    // simply not kept (a read-only medium has no competing writers).
    void ouvre(const QString& cheminBase, bool exclusif, const QString& nomOrdinateur);
    void ferme();
    // Closes after an open that failed: a lock file this connection made is removed when no one
    // else has come into it, so that nothing is left beside a file that could not be opened.
    void abandonne();
    bool actif() const { return m_fd >= 0; }

    // Takes the lock of one record; on refusal gives the holder's workstation name.
    bool verrouille(const QString& table, std::int64_t rowid, QString* detenteur);
    void deverrouille(const QString& table, std::int64_t rowid);
    // Whether another connection holds the record's lock; nothing is taken.
    bool enregistrementTenu(const QString& table, std::int64_t rowid) const;
    // Tells the others that this connection is the one writing (named in their lock errors).
    void noteEcrivain();
    QString ecrivain() const;
    QString nomOrdinateur() const { return m_nom; }

    // The choice of the journal is made by one connection at a time, whatever its host: the
    // mode byte is held while a connection opens or closes the file. False when it stays held
    // beyond `delaiMs` (or when there is no lock file, nothing to agree with).
    bool prendMode(int delaiMs);
    void rendMode();
    // A connection reaching the file through a network file system keeps the rollback journal
    // and says so for as long as it is connected: then no one may turn the file to WAL.
    void noteRetourArriere();
    bool autreEnRetourArriere() const;

    // Fair turns: a connection kept waiting by another's lock says so until its statement is
    // through, and a connection about to take the write lock anew first lets the waiting ones in.
    void noteAttente();
    void finAttente() // inline: after every step of every statement
    {
        if (m_attente) rendAttente();
    }
    bool autreEnAttente() const;

private:
    bool tenuParUnAutre(std::int64_t octet) const;
    void rendAttente();
    bool m_attente = false;
    std::uint32_t cle(const QString& table, std::int64_t rowid) const;
    QString nomDuSlot(int slot) const;
    int m_fd = -1;
    int m_slot = -1;
    bool m_cree = false; // this connection made the file
    QByteArray m_chemin;
    QString m_nom;
};

} // namespace dao::detail
