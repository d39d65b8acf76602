/*
 * Feeds the source file of a conversion to a plug-in's callbacks and looks after the target they
 * write. Text and Sage files go through one bounded line reader, ECX and BAX files through an XML
 * walk; a callback answering false ends the run. LecteurGreffon is made by cree, may run execute
 * several times and is closed once by termine, which keeps or drops the target. The first failure
 * decides that outcome, and its reason is left in a state held by core::processus(). That object
 * also holds the table of progress displays, which plug-ins reach by number.
 */
#include "exchange/servicesgreffons.h"

#include "core/processus.h"
#include "exchange/lectureecx.h"
#include "platform/codepage/codepage.h"

#include <QFile>
#include <QHash>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

namespace {

    // A record's values are counted with what keeping each one costs besides its bytes.
    constexpr qsizetype kCoutValeur = 32;

    // Tags are "#" and up to four letters, up to the first blank: "#FLG 000" is "#FLG".
    QByteArray baliseSage(const QByteArray& ligne)
    {
        // Longer tags are cut to five bytes, so callers need pass no more than the start of the
        // line.
        QByteArray b = ligne.left(5);
        const qsizetype blanc = b.indexOf(' ');
        if (blanc >= 0) b.truncate(blanc);
        return b;
    }

    // The tags a filter names ("#MECG;#MPLG;"); none for every tag.
    QList<QByteArray> balisesDuFiltre(const QByteArray& filtre)
    {
        // The closing ";" leaves an empty last part: "#MDOS;#MCJR;" splits into three, of which
        // two are kept.
        QList<QByteArray> balises = filtre.split(';');
        balises.removeAll(QByteArray());
        return balises;
    }

    // The raw filter is tested, not the list: an empty filter lets every tag through, while ";"
    // names no tag and lets none through.
    bool dansFiltre(const QByteArray& filtre, const QList<QByteArray>& balises, const QByteArray& balise)
    {
        return filtre.isEmpty() || balises.contains(balise);
    }

    // The lines of a file as `LitLignesGreffon` gives them, each seen in place: `ligne` gets the
    // line's bytes, ended by a NUL, valid until it returns.
    template <class F> bool parcourtLignes(const QString& fichier, F&& ligne, QString& erreur)
    {
        erreur.clear();
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly)) {
            erreur = QStringLiteral("Impossible de lire le fichier %1.").arg(fichier);
            return false;
        }
        long numero = 0;
        // The file is read by blocks into one buffer, which always has room for the longest line
        // taken, its CR LF and one byte more that tells it was longer; lines are found in place.
        constexpr qsizetype kBloc = 256 * 1024;
        QByteArray tampon(kBloc + kLigneGreffonMax + 5, Qt::Uninitialized);
        char* const t = tampon.data();
        qsizetype debut = 0, fin = 0;
        bool finFichier = false;
        for (;;) {
            const char* nl = static_cast<const char*>(std::memchr(t + debut, '\n', size_t(fin - debut)));
            // The longest line allowed takes kLigneGreffonMax bytes plus CR and LF. With more than
            // that and no LF in sight, no further block is read and the length check below fails
            // the line.
            if (!nl && !finFichier && fin - debut <= kLigneGreffonMax + 2) {
                // Not a whole line yet: what is left goes to the start and a block is read after it.
                std::memmove(t, t + debut, size_t(fin - debut));
                fin -= debut;
                debut = 0;
                // At most kLigneGreffonMax + 2 bytes were left over, so a whole block fits and a
                // byte stays free behind the data for the NUL of a last line without LF.
                const qint64 lus = f.read(t + fin, qMin<qint64>(kBloc, tampon.size() - 1 - fin));
                if (lus < 0) break;
                // The loop goes round once more after this, to deliver a last line that has no LF.
                if (lus == 0) finFichier = true;
                fin += qsizetype(lus);
                continue;
            }
            if (!nl && debut == fin) break; // the end of the file, after a whole line
            const qsizetype finLigne = nl ? qsizetype(nl - t) : fin;
            qsizetype n = finLigne - debut;
            ++numero;
            // One CR is dropped, so a line of CR LF alone arrives with length 0.
            if (n > 0 && t[debut + n - 1] == '\r') --n;
            if (n > kLigneGreffonMax) {
                erreur = QStringLiteral("Ligne %1 du fichier %2 : plus de %3 caractères.")
                             .arg(numero)
                             .arg(fichier)
                             .arg(kLigneGreffonMax);
                return false;
            }
            // The NUL covers the CR or LF that ended the line, or the free byte behind the data;
            // the byte is put back after the call.
            const char ecrase = t[debut + n];
            t[debut + n] = '\0';
            const bool suite = ligne(t + debut, n);
            t[debut + n] = ecrase;
            if (!suite) {
                erreur
                    = QStringLiteral("Conversion du fichier %1 arrêtée à la ligne %2.").arg(fichier).arg(numero);
                return false;
            }
            debut = nl ? finLigne + 1 : fin;
        }
        // A failed read leaves the loop by break like a normal end; only this test tells the two
        // apart.
        if (f.error() != QFileDevice::NoError) {
            erreur = QStringLiteral("Impossible de lire le fichier %1.").arg(fichier);
            return false;
        }
        return true;
    }

    // A callback that answered false stops the reading of an ECX source.
    struct ArretElements
    {
    };

    QString& derniereErreurGreffon()
    {
        struct Etat
        {
            QString erreur;
        };
        return core::processus().etat<Etat>().erreur;
    }

} // namespace

QString DerniereErreurGreffon() { return derniereErreurGreffon(); }

// termine() stores a reason only on failure, so a success leaves an older text standing. Clear it
// before a conversion if "" is to mean success.
void EffaceErreurGreffon() { derniereErreurGreffon().clear(); }

bool LitLignesGreffon(
    const QString& fichier, const std::function<bool(const QByteArray& ligne)>& ligne, QString& erreur)
{
    // Each line is copied into its own QByteArray, so this callback may keep it, unlike one given
    // to parcourtLignes.
    return parcourtLignes(
        fichier, [&ligne](const char* l, qsizetype n) { return ligne(QByteArray(l, n)); }, erreur);
}

// A record is known to be complete only at the next line starting with "#" or at the end of the
// file, so it is delivered then. Lines before the first tag, and those under a tag outside the
// filter, are skipped.
bool LitEnregistrementsSage(const QString& fichier, const QByteArray& filtre,
    const std::function<bool(const QByteArray& balise, const QList<QByteArray>& valeurs)>& enregistrement,
    QString& erreur)
{
    QByteArray balise;
    // The values of the record being read, each ended by a NUL, in one buffer kept from record to
    // record; they are handed over as views of it.
    std::string donnees;
    // Ends are kept as offsets, not pointers, because the buffer may move while it grows.
    std::vector<qsizetype> fins;
    QList<QByteArray> valeurs;
    qsizetype taille = 0;
    bool garde = false;
    bool tropLong = false;
    long numero = 0;
    const QList<QByteArray> balises = balisesDuFiltre(filtre);
    const auto livre = [&] {
        if (!garde) return true;
        valeurs.clear();
        valeurs.reserve(qsizetype(fins.size()));
        // The values "AB" and "C" lie as AB NUL C NUL with ends 2 and 4: the first view covers 0
        // to 2, the next starts at 3. The views hold only until the buffer is refilled.
        qsizetype debut = 0;
        for (const qsizetype fin : fins) {
            valeurs.append(QByteArray::fromRawData(donnees.data() + debut, fin - debut));
            debut = fin + 1;
        }
        return enregistrement(balise, valeurs);
    };
    bool lu = parcourtLignes(
        fichier,
        [&](const char* l, qsizetype n) {
            ++numero;
            if (n > 0 && l[0] == '#') {
                // If the callback refuses the record, the error names this line, the one after the
                // record.
                if (!livre()) return false;
                balise = baliseSage(QByteArray(l, qMin(n, qsizetype(5))));
                donnees.clear();
                fins.clear();
                taille = 0;
                garde = dansFiltre(filtre, balises, balise);
                return true;
            }
            if (!garde) return true;
            // Ten values of 8 bytes count as 10 * (8 + 32) = 400. Empty lines count 32 each, so a
            // record of blank lines is bounded as well.
            taille += n + kCoutValeur;
            // Sets the flag and answers false in one go; the flag lets the general "arrêtée"
            // message be replaced by the precise one below.
            if (taille > kEnregistrementSageMax) return !(tropLong = true);
            donnees.append(l, size_t(n));
            fins.push_back(qsizetype(donnees.size()));
            donnees.push_back('\0');
            return true;
        },
        erreur);
    if (tropLong) {
        erreur = QStringLiteral("Ligne %1 du fichier %2 : l'enregistrement %3 dépasse %4 octets.")
                     .arg(numero)
                     .arg(fichier, QString::fromLatin1(balise))
                     .arg(kEnregistrementSageMax);
        return false;
    }
    // No tag line follows the last record, so it is delivered here.
    if (lu && !livre()) {
        erreur = QStringLiteral("Conversion du fichier %1 arrêtée à la ligne %2.").arg(fichier).arg(numero);
        lu = false;
    }
    return lu;
}

// ---------------------------------------------------------------- LecteurGreffon

LecteurGreffon::LecteurGreffon(Genre genre, const QString& source)
    : m_genre(genre)
    , m_source(source)
{
}

LecteurGreffon::~LecteurGreffon()
{
    termine();
}

// Only the target is opened here; a missing source shows up at the first execute().
std::unique_ptr<LecteurGreffon> LecteurGreffon::cree(
    Genre genre, const QString& source, const QByteArray& genreCible, const QString& cible, QString& erreur)
{
    std::unique_ptr<LecteurGreffon> l(new LecteurGreffon(genre, source));
    if (genre == Genre::Ecx) {
        l->m_sortie = std::make_unique<QSaveFile>(cible);
        if (!l->m_sortie->open(QIODevice::WriteOnly)) {
            erreur = QStringLiteral("Impossible de créer le fichier %1.").arg(cible);
            // Dropped before returning, because the destructor runs termine(), which would try to
            // commit a file that never opened.
            l->m_sortie.reset();
            return {};
        }
        return l;
    }
    l->m_ecrivain = std::make_unique<EcrivainECX>();
    const char* racine = genreCible.compare("BAX", Qt::CaseInsensitive) == 0 ? "BAX" : kRacineECX;
    if (!l->m_ecrivain->ouvre(cible, racine)) {
        erreur = l->m_ecrivain->erreur();
        l->m_ecrivain.reset();
        return {};
    }
    return l;
}

// Keeps the first reason, later ones often being mere consequences. The constant false lets
// callers return the call itself.
bool LecteurGreffon::echec(const QString& raison)
{
    if (!m_echec) m_erreur = raison;
    m_echec = true;
    return false;
}

bool LecteurGreffon::ecrit(const QByteArray& octets)
{
    if (!m_sortie || m_termine) return false;
    // A short write marks the reader as failed, so the target is dropped even if the plug-in
    // ignores the answer.
    if (m_sortie->write(octets) != octets.size())
        return echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(m_sortie->fileName()));
    return true;
}

// A failure sticks: a later run may answer true, yet termine() still discards the target.
bool LecteurGreffon::execute()
{
    if (m_termine) return echec(QStringLiteral("La conversion de %1 est terminée.").arg(m_source));
    QString erreur;
    bool lu = false;
    switch (m_genre) {
    case Genre::Sage:
        lu = LitEnregistrementsSage(
            m_source, m_filtre,
            [this](const QByteArray& b, const QList<QByteArray>& v) {
                return !m_surEnregistrement || m_surEnregistrement(b, v);
            },
            erreur);
        break;
    case Genre::Fichier:
        lu = LitLignesGreffon(
            m_source, [this](const QByteArray& l) { return !m_surLigne || m_surLigne(l); }, erreur);
        // The end callback runs only after every line was read and accepted.
        if (lu && m_surFin && !m_surFin()) {
            erreur = QStringLiteral("Conversion du fichier %1 arrêtée à la fin de la lecture.").arg(m_source);
            lu = false;
        }
        break;
    case Genre::Ecx:
        try {
            lu = ParcourtElementsECX(m_source, [this](const QString& element, const AttributECX& attribut) {
                if (!m_surElement) return;
                // Plug-ins speak Windows-1252 and the XML side QString, so the name is converted
                // on the way in and the value on the way out. The lambda refers to attribut and is
                // good for this call only.
                const Attribut octets = [&attribut](const QByteArray& nom) {
                    return codepage::toCp1252(attribut(codepage::fromCp1252(nom)));
                };
                // The walk's callback has no result to stop it with, so an exception carries the
                // refusal out to the handler below.
                if (!m_surElement(codepage::toCp1252(element), octets)) throw ArretElements {};
            });
            if (!lu) erreur = QStringLiteral("Le fichier %1 n'est pas un fichier XML lisible.").arg(m_source);
        } catch (const ArretElements&) {
            erreur = QStringLiteral("Conversion du fichier %1 arrêtée.").arg(m_source);
        }
        break;
    }
    // The final stop is cut and set again after the plug-in's reason: "... à la ligne 12." with
    // "compte inconnu" becomes "... à la ligne 12 : compte inconnu."
    if (!lu && !m_raisonGreffon.isEmpty() && erreur.endsWith(u'.'))
        erreur = erreur.chopped(1) + QStringLiteral(" : ") + m_raisonGreffon + u'.';
    return lu || echec(erreur);
}

bool LecteurGreffon::termine()
{
    // Later calls, the destructor's among them, only repeat the result.
    if (m_termine) return !m_echec;
    m_termine = true;
    if (m_ecrivain) {
        if (m_echec)
            m_ecrivain->abandonne();
        else if (!m_ecrivain->ferme())
            echec(m_ecrivain->erreur());
    }
    if (m_sortie) {
        // QSaveFile writes to a temporary file: after cancelWriting, commit discards it, answers
        // false and leaves an existing target untouched. The second test keeps that expected false
        // from counting as a new failure.
        if (m_echec) m_sortie->cancelWriting();
        if (!m_sortie->commit() && !m_echec)
            echec(QStringLiteral("Impossible d'écrire le fichier %1.").arg(m_sortie->fileName()));
    }
    if (m_echec) derniereErreurGreffon() = m_erreur;
    return !m_echec;
}

// ---------------------------------------------------------------- progress lines

namespace {

    // Numbers start at 1, which leaves 0 to mean no display. The table points to the displays
    // without owning them.
    struct MemosConversion
    {
        struct Entree
        {
            MemoConversion* memo = nullptr;
            std::optional<QByteArray> dernierPrefixe; // the last line, when InsertMemo wrote it
        };
        QHash<int, Entree> memos;
        int suivant = 1;
    };

    MemosConversion& memos()
    {
        return core::processus().etat<MemosConversion>();
    }

    // Null for an unknown number, so calls made with 0 or after the registration has ended do
    // nothing to a display.
    MemosConversion::Entree* trouve(int memo)
    {
        auto it = memos().memos.find(memo);
        return it == memos().memos.end() ? nullptr : &it.value();
    }

} // namespace

// Registers the display under a fresh number for as long as this object lives; the display must
// outlive it.
MemoEnregistre::MemoEnregistre(MemoConversion& memo)
    : m_poignee(memos().suivant++)
{
    memos().memos.insert(m_poignee, { &memo, std::nullopt });
}

MemoEnregistre::~MemoEnregistre()
{
    memos().memos.remove(m_poignee);
}

void InsertMemo(int memo, const QByteArray& prefixe, int* compteur, const QByteArray& suffixe)
{
    if (MemosConversion::Entree* e = trouve(memo)) {
        const QString ligne = codepage::fromCp1252(prefixe) + QString::number(compteur ? *compteur : 0)
            + codepage::fromCp1252(suffixe);
        // With prefix "Ligne " and a counter at 1, "Ligne 1" is added; the next call replaces it
        // by "Ligne 2". An unset prefix equals none, so a first line is added.
        if (e->dernierPrefixe == prefixe)
            e->memo->remplaceDerniere(ligne);
        else
            e->memo->ajoute(ligne);
        e->dernierPrefixe = prefixe;
    }
    // Moves on even without a display, as callbacks may count by it, and stays at INT_MAX rather
    // than overflow.
    if (compteur && *compteur < INT_MAX) ++*compteur;
}

void AjouteLigneMemo(int memo, const QByteArray& ligne)
{
    if (MemosConversion::Entree* e = trouve(memo)) {
        e->memo->ajoute(codepage::fromCp1252(ligne));
        // Forgetting the prefix makes the next InsertMemo add a line instead of overwriting this
        // one.
        e->dernierPrefixe.reset();
    }
}

} // namespace exchange
