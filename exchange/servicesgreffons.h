#pragma once
// What the exchange engine offers its converter plug-ins: the readers they convert with (a Sage
// tagged file record by record, a text file line by line, an ECX or BAX file element by element),
// each with the writer or output of its target, and the progress lines of a conversion. The C
// interface of exchange/qorecx.h (TParserSage, TParserFile, TParserEcx, TNvpList, TXmlWriter,
// InsertMemo) is a thin layer over these.
//
// Texts stay the file's 8-bit bytes (Windows-1252) end to end: a plug-in gets what the file holds.
// Reading is bounded: a line longer than kLigneGreffonMax or a Sage record longer than
// kEnregistrementSageMax stops the run with its reason, so memory stays flat whatever the file.
// A reader's target is complete when the reader is finished after successful runs; after a
// failed run (a reading fault, or a callback that answered false), it is deleted: a conversion
// that failed leaves no file.

#include "exchange/ecrivainecx.h"

#include <QByteArray>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace exchange {

inline constexpr qsizetype kLigneGreffonMax = 64 * 1024;
inline constexpr qsizetype kEnregistrementSageMax = 1024 * 1024;
// The largest file a plug-in converts.
inline constexpr qint64 kFichierGreffonMax = qint64(2) * 1024 * 1024 * 1024;

// The lines of a text file, without their end (LF, or CR LF); the last line also when it has no
// end. False with the reason when the file cannot be read, a line is too long or `ligne` answers
// false (nothing more is read then).
bool LitLignesGreffon(
    const QString& fichier, const std::function<bool(const QByteArray& ligne)>& ligne, QString& erreur);

// The records of a Sage tagged file: a tag line ("#" and four letters, such as "#MECG") and the
// lines after it up to the next tag line, its values. Only the tags of the filter ("#MECG;#MPLG;",
// each followed by ";") are given, or every tag when the filter is empty. Lines before the first
// tag line belong to no record.
// The values handed over are views of the reader's buffer, valid until `enregistrement` returns:
// what is kept must be copied.
bool LitEnregistrementsSage(const QString& fichier, const QByteArray& filtre,
    const std::function<bool(const QByteArray& balise, const QList<QByteArray>& valeurs)>& enregistrement,
    QString& erreur);

class LecteurGreffon
{
public:
    enum class Genre { Sage, Fichier, Ecx };

    // A reader of `source` writing `cible`: an XML document (its element `BAX` when the kind is
    // "BAX", else `ECX`) for Sage and text sources, a text file for ECX sources. Null with the
    // reason when the target cannot be made.
    static std::unique_ptr<LecteurGreffon> cree(Genre genre, const QString& source,
        const QByteArray& genreCible, const QString& cible, QString& erreur);
    ~LecteurGreffon();
    LecteurGreffon(const LecteurGreffon&) = delete;
    LecteurGreffon& operator=(const LecteurGreffon&) = delete;

    Genre genre() const { return m_genre; }
    // The XML writer of the target (Sage and text sources), null for an ECX source.
    EcrivainECX* ecrivain() { return m_ecrivain.get(); }
    // Writes the bytes as they are into the text target (ECX sources); false when it cannot.
    bool ecrit(const QByteArray& octets);

    // What the plug-in keeps in the reader between its callbacks.
    static constexpr int kEntiers = 8;
    static constexpr int kTextes = 4;
    static constexpr int kUtilisateurs = 2;
    int& entier(int i) { return m_entiers[size_t(i)]; }
    QByteArray& texte(int i) { return m_textes[size_t(i)]; }
    void*& utilisateur(int i) { return m_utilisateurs[size_t(i)]; }

    void filtre(const QByteArray& balises) { m_filtre = balises; }

    // A Sage record's values are views, valid while the call lasts (see LitEnregistrementsSage).
    using SurEnregistrement = std::function<bool(const QByteArray& balise, const QList<QByteArray>& valeurs)>;
    using SurLigne = std::function<bool(const QByteArray& ligne)>;
    using SurFin = std::function<bool()>;
    using Attribut = std::function<QByteArray(const QByteArray& nom)>;
    using SurElement = std::function<bool(const QByteArray& element, const Attribut& attribut)>;
    void surEnregistrement(SurEnregistrement f) { m_surEnregistrement = std::move(f); }
    void surLigne(SurLigne f) { m_surLigne = std::move(f); }
    void surFin(SurFin f) { m_surFin = std::move(f); }
    void surElement(SurElement f) { m_surElement = std::move(f); }

    // Reads the whole source from its start and calls the plug-in's callback for each record,
    // line or element in file order (then the end callback of a text source). False when the
    // source could not be read whole or a callback answered false; the target is then given up.
    bool execute();
    // Ends the target: completed when no run failed, deleted otherwise. True when it is complete.
    bool termine();

    const QString& erreur() const { return m_erreur; }
    bool echoue() const { return m_echec; }
    // Why the plug-in's callback is about to answer false; added to the reason of the failure
    // (which names the file and its line).
    void raisonGreffon(const QString& raison) { m_raisonGreffon = raison; }

private:
    LecteurGreffon(Genre genre, const QString& source);
    bool echec(const QString& raison);

    Genre m_genre;
    QString m_source;
    std::unique_ptr<EcrivainECX> m_ecrivain;
    std::unique_ptr<QSaveFile> m_sortie;
    std::array<int, kEntiers> m_entiers {};
    std::array<QByteArray, kTextes> m_textes;
    std::array<void*, kUtilisateurs> m_utilisateurs {};
    QByteArray m_filtre;
    SurEnregistrement m_surEnregistrement;
    SurLigne m_surLigne;
    SurFin m_surFin;
    SurElement m_surElement;
    QString m_erreur;
    QString m_raisonGreffon;
    bool m_echec = false;
    bool m_termine = false;
};

// The reason of the last reader that failed in this process ("" when none since it was cleared):
// what the engine tells of a conversion that left no target.
QString DerniereErreurGreffon();
void EffaceErreurGreffon();

// The progress display of a conversion: a list of lines, the last one shown again while it counts.
class MemoConversion
{
public:
    virtual ~MemoConversion() = default;
    virtual void ajoute(const QString& ligne) = 0;
    virtual void remplaceDerniere(const QString& ligne) = 0;
};

// A display handed to plug-ins as a number for the life of this object (never 0).
class MemoEnregistre
{
public:
    explicit MemoEnregistre(MemoConversion& memo);
    ~MemoEnregistre();
    MemoEnregistre(const MemoEnregistre&) = delete;
    MemoEnregistre& operator=(const MemoEnregistre&) = delete;
    int poignee() const { return m_poignee; }

private:
    int m_poignee;
};

// One progress line: the prefix, the counter's value and the suffix shown on the display of that
// number (a following line of the same prefix takes its place); then the counter moves on by one,
// so a counter the plug-in set to 1 numbers its reports. An unknown display (0: none) shows
// nothing; the counter still moves on.
void InsertMemo(int memo, const QByteArray& prefixe, int* compteur, const QByteArray& suffixe);
// A line added to the display as it is.
void AjouteLigneMemo(int memo, const QByteArray& ligne);

} // namespace exchange
