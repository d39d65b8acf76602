// The services libQORECX.so offers its converter plug-ins, behind the C interface of
// exchange/qorecx.h: the readers of exchange/servicesgreffons.h with their writer or output, and
// the progress lines. Nothing of the system escapes the C boundary: an error becomes a failed
// call, and a null or unknown argument does nothing.

#include "exchange/qorecx.h"

#include "apps/qorecx/demarrage.h"
#include "core/processus.h"
#include "exchange/servicesgreffons.h"
#include "platform/codepage/codepage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <climits>
#include <exception>
#include <memory>
#include <string>
#include <vector>

// Wraps an exchange reader in a handle that C code can hold, and carries the reader's callbacks
// out to the plug-in and the plug-in's writes back in. A handle is created on a source and a
// target, given its callbacks, slots and filter, run with TParser_Execute, then given back to
// TParser_Free, which finishes the reader and destroys it. During the run, records, lines and the
// end reach the plug-in with the writer handle, and elements with the output handle and an
// attribute lookup. Creation errors go to process state because no handle exists yet, while those
// of a run stay in the handle.
struct TXmlWriter
{
    exchange::EcrivainECX* ecrivain = nullptr;
};

struct TSortie
{
    exchange::LecteurGreffon* lecteur = nullptr;
};

struct TNvpList
{
    // Borrowed from the reader for the length of one element callback, so a plug-in must not keep
    // the list after returning.
    const exchange::LecteurGreffon::Attribut* attribut = nullptr;
    // The values given during the callback stay readable until it returns.
    mutable QList<QByteArray> donnees;
};

// The writer and output handles passed to the plug-in are addresses of members of this object, and
// the bound callbacks capture its address. It must therefore stay at one place in memory from
// creation to TParser_Free.
struct TParser
{
    std::unique_ptr<exchange::LecteurGreffon> lecteur;
    // This and the output handle below borrow from the reader, which must outlive their use.
    TXmlWriter ecrivain;
    TSortie sortie;
    TOnRecord surEnregistrement = nullptr;
    TOnLine surLigne = nullptr;
    TOnEnd surFin = nullptr;
    TOnElement surElement = nullptr;
    // Windows-1252 copy of the reader's message, held here so that the pointer from TParser_Error
    // outlives the call.
    QByteArray erreur;
};

namespace {

// Why the last reader could not be made.
struct EtatServices
{
    QByteArray derniereErreur;
};

QByteArray& derniereErreur()
{
    return core::processus().etat<EtatServices>().derniereErreur;
}

QString chemin(const char* t)
{
    return t ? codepage::fromCp1252(QByteArray(t)) : QString();
}

// Runs f with the start-up done first, inside the try, so that a failing start-up also gives
// echec. R comes from echec unless it is named: callers returning pointers name it, since nullptr
// or "" alone would deduce another type.
template <class R, class F> R protege(R echec, F&& f)
{
    try {
        qorecx::initialise();
        return f();
    } catch (const std::exception&) {
        return echec;
    } catch (...) {
        return echec;
    }
}

// The callbacks of the plug-in, bound to the reader.
void lie(TParser* p)
{
    // The lambdas look at the callback fields when they run, so a callback set or replaced after
    // creation is taken into account. A callback left null counts as a success and the reading
    // goes on.
    exchange::LecteurGreffon& l = *p->lecteur;
    // The values' pointers and their OEM conversion are kept from record to record.
    l.surEnregistrement([p, v = std::vector<const char*>(), converties = std::string()](
                            const QByteArray& balise, const QList<QByteArray>& valeurs) mutable {
        if (!p->surEnregistrement) return true;
        v.clear();
        // Read again for each record, as the plug-in can change the slot through the pointer from
        // TParser_Int. At zero the bytes pass unconverted, straight from the reader's own arrays.
        if (p->lecteur->entier(TPARSER_LECTURE_OEM) == 0) {
            for (const QByteArray& b : valeurs)
                v.push_back(b.constData());
            return p->surEnregistrement(p, &p->ecrivain, balise.constData(), v.data(), int(v.size())) != 0;
        }
        // The OEM text handed over in Windows-1252, byte by byte ("?" where 1252 has no letter).
        static const std::array<char, 256> table = [] {
            std::array<char, 256> t {};
            for (int o = 0; o < 256; ++o) {
                // For instance OEM byte 0x82 is "é" in code page 850 and becomes 0xE9. One byte
                // always gives one byte, which is why the buffer can be sized from the unconverted
                // lengths.
                const QByteArray a = codepage::toCp1252(codepage::decode(QByteArray(1, char(o)), codepage::Page::Oem850));
                t[size_t(o)] = a.size() == 1 ? a[0] : '?';
            }
            return t;
        }();
        // The tag, then every value, converted into one buffer, each ended by a NUL.
        std::size_t taille = std::size_t(balise.size()) + 1;
        for (const QByteArray& b : valeurs)
            taille += std::size_t(b.size()) + 1;
        // The full size is set before any pointer is taken: growing the buffer later could move it
        // and leave the tag and values dangling. A tag "EC" with values "12" and "" takes 3 + 3 +
        // 1 = 7 bytes, the values starting at offsets 3 and 6.
        converties.resize(taille);
        char* c = converties.data();
        const char* const tag = c;
        for (const char o : balise)
            *c++ = table[static_cast<unsigned char>(o)];
        *c++ = '\0';
        for (const QByteArray& b : valeurs) {
            // The pointer is noted before its bytes are written, while c still stands at the start
            // of the value.
            v.push_back(c);
            for (const char o : b)
                *c++ = table[static_cast<unsigned char>(o)];
            *c++ = '\0';
        }
        return p->surEnregistrement(p, &p->ecrivain, tag, v.data(), int(v.size())) != 0;
    });
    l.surLigne([p](const QByteArray& ligne) {
        return !p->surLigne || p->surLigne(p, &p->ecrivain, ligne.constData()) != 0;
    });
    l.surFin([p] { return !p->surFin || p->surFin(p, &p->ecrivain) != 0; });
    l.surElement([p](const QByteArray& element, const exchange::LecteurGreffon::Attribut& attribut) {
        if (!p->surElement) return true;
        // Lives on the stack for this one call, and the strings handed out by TNvpList_Value go
        // with it.
        const TNvpList attributs { &attribut, {} };
        return p->surElement(p, &p->sortie, element.constData(), &attributs) != 0;
    });
}

TParser* cree(
    exchange::LecteurGreffon::Genre genre, const char* source, const char* genreCible, const char* cible)
{
    return protege<TParser*>(nullptr, [&]() -> TParser* {
        // Cleared first, so that a successful creation leaves no message from an earlier one.
        derniereErreur().clear();
        if (!source || !cible) {
            derniereErreur() = "Fichier source ou cible absent.";
            return nullptr;
        }
        QString erreur;
        auto l = exchange::LecteurGreffon::cree(
            genre, chemin(source), QByteArray(genreCible ? genreCible : ""), chemin(cible), erreur);
        if (!l) {
            derniereErreur() = codepage::toCp1252(erreur);
            return nullptr;
        }
        auto p = std::make_unique<TParser>();
        p->lecteur = std::move(l);
        // May be null, in which case TParser_Writer returns null and the TXmlWriter functions
        // return 0.
        p->ecrivain.ecrivain = p->lecteur->ecrivain();
        p->sortie.lecteur = p->lecteur.get();
        lie(p.get());
        // Ownership passes to the caller here; until then an exception frees the handle and its
        // reader.
        return p.release();
    });
}

bool ecritAttribut(exchange::EcrivainECX* e, const char* attribut, const char* valeur)
{
    // A null value is written as an empty attribute, whereas a null name is refused.
    return e && attribut && e->attribut(attribut, valeur ? valeur : "");
}

} // namespace

extern "C" {

TParser* TParserSage_Create(const char* source, const char* genre, const char* cible)
{
    return cree(exchange::LecteurGreffon::Genre::Sage, source, genre, cible);
}

TParser* TParserFile_Create(const char* source, const char* genre, const char* cible)
{
    return cree(exchange::LecteurGreffon::Genre::Fichier, source, genre, cible);
}

TParser* TParserEcx_Create(const char* source, const char* cible)
{
    return cree(exchange::LecteurGreffon::Genre::Ecx, source, "", cible);
}

void TParser_SetFilter(TParser* lecteur, const char* balises)
{
    if (lecteur) lecteur->lecteur->filtre(QByteArray(balises ? balises : ""));
}

void TParser_SetOnRecord(TParser* lecteur, TOnRecord rappel)
{
    if (lecteur) lecteur->surEnregistrement = rappel;
}

void TParser_SetOnLine(TParser* lecteur, TOnLine rappel)
{
    if (lecteur) lecteur->surLigne = rappel;
}

void TParser_SetOnEnd(TParser* lecteur, TOnEnd rappel)
{
    if (lecteur) lecteur->surFin = rappel;
}

void TParser_SetOnElement(TParser* lecteur, TOnElement rappel)
{
    if (lecteur) lecteur->surElement = rappel;
}

int* TParser_Int(TParser* lecteur, int slot)
{
    // Valid slots run from 0 to kEntiers - 1. The result points into the reader itself, so the
    // plug-in reads and writes the slot directly, until TParser_Free.
    if (!lecteur || slot < 0 || slot >= exchange::LecteurGreffon::kEntiers) return nullptr;
    return &lecteur->lecteur->entier(slot);
}

void TParser_SetText(TParser* lecteur, int slot, const char* texte)
{
    if (!lecteur || slot < 0 || slot >= exchange::LecteurGreffon::kTextes) return;
    protege(0, [&] {
        lecteur->lecteur->texte(slot) = QByteArray(texte ? texte : "");
        return 0;
    });
}

const char* TParser_Text(TParser* lecteur, int slot)
{
    if (!lecteur || slot < 0 || slot >= exchange::LecteurGreffon::kTextes) return nullptr;
    // Points into the slot's own bytes, so a later TParser_SetText on the same slot can invalidate
    // it.
    return lecteur->lecteur->texte(slot).constData();
}

void** TParser_User(TParser* lecteur, int slot)
{
    if (!lecteur || slot < 0 || slot >= exchange::LecteurGreffon::kUtilisateurs) return nullptr;
    return &lecteur->lecteur->utilisateur(slot);
}

TXmlWriter* TParser_Writer(TParser* lecteur)
{
    return lecteur && lecteur->ecrivain.ecrivain ? &lecteur->ecrivain : nullptr;
}

int TParser_Execute(TParser* lecteur)
{
    if (!lecteur) return 0;
    return protege(0, [&] {
        const bool lu = lecteur->lecteur->execute();
        // Copied after success as well as failure, which replaces the message of a previous run.
        lecteur->erreur = codepage::toCp1252(lecteur->lecteur->erreur());
        return lu ? 1 : 0;
    });
}

void TParser_SetError(TParser* lecteur, const char* raison)
{
    if (!lecteur) return;
    protege(0, [&] {
        lecteur->lecteur->raisonGreffon(raison ? codepage::fromCp1252(QByteArray(raison)) : QString());
        return 0;
    });
}

const char* TParser_Error(TParser* lecteur)
{
    return lecteur ? lecteur->erreur.constData() : "";
}

const char* TParser_LastError(void)
{
    return protege<const char*>("", [] { return derniereErreur().constData(); });
}

int TParser_Free(TParser* lecteur)
{
    if (!lecteur) return 0;
    // Takes ownership before anything can throw, so the handle is destroyed even when finishing
    // fails. The pointer is unusable afterwards whatever the result, which reports only how
    // termine() went.
    std::unique_ptr<TParser> p(lecteur);
    return protege(0, [&] { return p->lecteur->termine() ? 1 : 0; });
}

const char* TNvpList_Value(const TNvpList* attributs, const char* nom)
{
    if (!attributs || !attributs->attribut || !nom) return "";
    return protege<const char*>("", [&] {
        // Appending may move the QByteArray objects but not the heap text they own, so pointers
        // returned for earlier names in the same callback remain good.
        attributs->donnees.append((*attributs->attribut)(QByteArray(nom)));
        return attributs->donnees.constLast().constData();
    });
}

int TSortie_Write(TSortie* sortie, const char* texte, int longueur)
{
    if (!sortie || !sortie->lecteur || !texte || longueur < 0) return 0;
    // The length rules, not a NUL: the text may contain zero bytes, and a length of 0 is accepted.
    return protege(0, [&] { return sortie->lecteur->ecrit(QByteArray(texte, longueur)) ? 1 : 0; });
}

int TSortie_WriteOem(TSortie* sortie, const char* texte, int longueur)
{
    if (!sortie || !sortie->lecteur || !texte || longueur < 0) return 0;
    return protege(0, [&] {
        // The plug-in supplies Windows-1252 and the output receives code page 850, the reverse of
        // the record conversion: 0xE9 goes out as 0x82.
        const QString t = codepage::fromCp1252(QByteArray(texte, longueur));
        return sortie->lecteur->ecrit(codepage::encode(t, codepage::Page::Oem850)) ? 1 : 0;
    });
}

int TXmlWriter_AddStartTag(TXmlWriter* ecrivain, const char* element)
{
    if (!ecrivain || !ecrivain->ecrivain || !element) return 0;
    return protege(0, [&] { return ecrivain->ecrivain->commence(element) ? 1 : 0; });
}

// The element name is ignored; the attribute goes to the writer without it.
int TXmlWriter_AddAttributeToStartTag(
    TXmlWriter* ecrivain, const char*, const char* attribut, const char* valeur)
{
    if (!ecrivain) return 0;
    return protege(0, [&] { return ecritAttribut(ecrivain->ecrivain, attribut, valeur) ? 1 : 0; });
}

int TXmlWriter_AddEndTag(TXmlWriter* ecrivain, const char* element)
{
    if (!ecrivain || !ecrivain->ecrivain || !element) return 0;
    return protege(0, [&] { return ecrivain->ecrivain->termine(element) ? 1 : 0; });
}

void InsertMemo(int progression, const char* prefixe, int* compteur, const char* suffixe)
{
    // No progress display (a plain conversion): only the counter moves, as it would.
    if (progression == 0) {
        // Stops at INT_MAX, since incrementing past it would be signed overflow. This path skips
        // protege, as nothing here can throw.
        if (compteur && *compteur < INT_MAX) ++*compteur;
        return;
    }
    protege(0, [&] {
        exchange::InsertMemo(
            progression, QByteArray(prefixe ? prefixe : ""), compteur, QByteArray(suffixe ? suffixe : ""));
        return 0;
    });
}

void InsertMemoLine(int progression, const char* ligne)
{
    protege(0, [&] {
        exchange::AjouteLigneMemo(progression, QByteArray(ligne ? ligne : ""));
        return 0;
    });
}

} // extern "C"
