#include "platform/win/registre.h"

#include "platform/codepage/codepage.h"
#include "platform/win/fichieratomique.h"
#include "platform/win/machine.h"

#include <QHash>
#include <QMap>
#include <QMutex>

namespace win {
namespace {

    // One hive, as its file holds it:
    //   REGEDIT4
    //   [SOFTWARE\BRENNAC\ORVELIA]
    //   @="default value"
    //   "Name"="text with \\ and \" escaped"
    //   "Count"=dword:0000000a
    //   "List"=multi:"a\0b"
    struct Cle
    {
        QString chemin;
        QList<std::pair<QString, ValeurRegistre>> valeurs;
    };
    using Ruche = QMap<QString, Cle>; // by path in lower case

    struct Ouverte
    {
        HKEY racine;
        QString chemin;
    };

    struct Table
    {
        QMutex garde;
        QHash<HKEY, Ouverte> ouvertes;
        HKEY prochaine = 0x100;
    };

    Table& table()
    {
        static Table t;
        return t;
    }

    QString normalise(const QString& chemin)
    {
        QStringList parties;
        for (const QString& p : chemin.split(u'\\', Qt::SkipEmptyParts)) {
            if (!p.trimmed().isEmpty()) parties.append(p);
        }
        return parties.join(u'\\');
    }

    QString cleDeRecherche(const QString& chemin)
    {
        return chemin.toLower();
    }

    QString joint(const QString& a, const QString& b)
    {
        if (a.isEmpty()) return normalise(b);
        return normalise(a + u'\\' + b);
    }

    QString fichierRuche(HKEY racine)
    {
        const char* nom = racine == HKEY_LOCAL_MACHINE ? "HKLM.reg"
            : racine == HKEY_CURRENT_USER              ? "HKCU.reg"
                                                       : "HKCR.reg";
        return racineMachine() + u"/registre/" + QString::fromLatin1(nom);
    }

    QString echappe(const QString& texte)
    {
        QString r;
        r.reserve(texte.size() + 2);
        r += u'"';
        for (QChar c : texte) {
            switch (c.unicode()) {
            case u'\\':
                r += u"\\\\";
                break;
            case u'"':
                r += u"\\\"";
                break;
            case 0:
                r += u"\\0";
                break;
            case u'\n':
                r += u"\\n";
                break;
            case u'\r':
                r += u"\\r";
                break;
            default:
                r += c;
            }
        }
        r += u'"';
        return r;
    }

    // Reads a quoted text from position i (on its opening quote); i ends after the closing quote.
    std::optional<QString> litGuillemets(const QString& ligne, qsizetype& i)
    {
        if (i >= ligne.size() || ligne.at(i) != u'"') return std::nullopt;
        QString r;
        for (++i; i < ligne.size(); ++i) {
            const QChar c = ligne.at(i);
            if (c == u'"') {
                ++i;
                return r;
            }
            if (c == u'\\' && i + 1 < ligne.size()) {
                const QChar s = ligne.at(++i);
                r += s == u'0' ? QChar(0) : s == u'n' ? QChar(u'\n') : s == u'r' ? QChar(u'\r') : s;
            } else {
                r += c;
            }
        }
        return std::nullopt;
    }

    Ruche analyse(const QByteArray& contenu)
    {
        Ruche ruche;
        Cle* courante = nullptr;
        for (const QString& brute : QString::fromUtf8(contenu).split(u'\n')) {
            const QString ligne = brute.trimmed();
            if (ligne.startsWith(u'[') && ligne.endsWith(u']')) {
                const QString chemin = normalise(ligne.mid(1, ligne.size() - 2));
                courante = &ruche[cleDeRecherche(chemin)];
                courante->chemin = chemin;
                continue;
            }
            if (!courante || ligne.isEmpty()) continue;
            QString nom;
            qsizetype i = 0;
            if (ligne.startsWith(u'@')) {
                i = 1;
            } else {
                const auto n = litGuillemets(ligne, i);
                if (!n) continue;
                nom = *n;
            }
            if (i >= ligne.size() || ligne.at(i) != u'=') continue;
            ++i;
            ValeurRegistre v;
            if (ligne.mid(i).startsWith(u"dword:")) {
                bool ok = false;
                v = ValeurRegistre::dword(ligne.mid(i + 6).toUInt(&ok, 16));
                if (!ok) continue;
            } else {
                DWORD type = REG_SZ;
                if (ligne.mid(i).startsWith(u"multi:")) {
                    type = REG_MULTI_SZ;
                    i += 6;
                }
                const auto t = litGuillemets(ligne, i);
                if (!t) continue;
                v = { type, *t, 0 };
            }
            courante->valeurs.append({ nom, v });
        }
        return ruche;
    }

    QByteArray assemble(const Ruche& ruche)
    {
        QString s = QStringLiteral("REGEDIT4\n");
        for (const Cle& cle : ruche) {
            s += u"\n[" + cle.chemin + u"]\n";
            for (const auto& [nom, v] : cle.valeurs) {
                s += nom.isEmpty() ? QStringLiteral("@") : echappe(nom);
                s += u'=';
                if (v.type == REG_DWORD)
                    s += u"dword:" + QStringLiteral("%1").arg(v.nombre, 8, 16, QChar(u'0'));
                else
                    s += (v.type == REG_MULTI_SZ ? QStringLiteral("multi:") : QString()) + echappe(v.texte);
                s += u'\n';
            }
        }
        return s.toUtf8();
    }

    Ruche litRuche(HKEY racine)
    {
        return analyse(litFichierEntier(fichierRuche(racine)).value_or(QByteArray()));
    }

    // Applies a change to a hive under its lock; the change returns the result of the call, and
    // the file is written only when the call succeeded and changed something.
    LONG changeRuche(HKEY racine, const std::function<LONG(Ruche&, bool& change)>& modifie)
    {
        LONG resultat = ERROR_SUCCESS;
        const bool ecrit = metAJourFichier(
            fichierRuche(racine), [&](const QByteArray& contenu, bool) -> std::optional<QByteArray> {
                Ruche ruche = analyse(contenu);
                bool change = false;
                resultat = modifie(ruche, change);
                if (resultat != ERROR_SUCCESS || !change) return std::nullopt;
                return assemble(ruche);
            });
        if (!ecrit && resultat == ERROR_SUCCESS)
            resultat = static_cast<LONG>(GetLastError() ? GetLastError() : ERROR_ACCESS_DENIED);
        return resultat;
    }

    bool estRacine(HKEY h)
    {
        return h == HKEY_CLASSES_ROOT || h == HKEY_CURRENT_USER || h == HKEY_LOCAL_MACHINE;
    }

    std::optional<Ouverte> resous(HKEY h)
    {
        if (estRacine(h)) return Ouverte { h, QString() };
        auto& t = table();
        QMutexLocker verrou(&t.garde);
        const auto it = t.ouvertes.constFind(h);
        if (it == t.ouvertes.constEnd()) return std::nullopt;
        return *it;
    }

    bool existe(const Ruche& ruche, const QString& chemin)
    {
        return chemin.isEmpty() || ruche.contains(cleDeRecherche(chemin));
    }

    HKEY nouvelleOuverte(HKEY racine, const QString& chemin)
    {
        auto& t = table();
        QMutexLocker verrou(&t.garde);
        const HKEY h = t.prochaine;
        t.prochaine += 4;
        t.ouvertes.insert(h, { racine, chemin });
        return h;
    }

    qsizetype indexValeur(const Cle& cle, const QString& nom)
    {
        for (qsizetype i = 0; i < cle.valeurs.size(); ++i) {
            if (cle.valeurs[i].first.compare(nom, Qt::CaseInsensitive) == 0) return i;
        }
        return -1;
    }

    QStringList sousCles(const Ruche& ruche, const QString& chemin)
    {
        const QString prefixe = chemin.isEmpty() ? QString() : cleDeRecherche(chemin) + u'\\';
        QStringList noms;
        for (auto it = ruche.constBegin(); it != ruche.constEnd(); ++it) {
            if (!it.key().startsWith(prefixe) || it.key().size() == prefixe.size()) continue;
            const QString reste = it.value().chemin.mid(prefixe.size());
            if (!reste.contains(u'\\')) noms.append(reste);
        }
        std::sort(noms.begin(), noms.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        return noms;
    }

} // namespace

LONG RegOpenKeyEx(HKEY racine, const QString& sousCle, HKEY& resultat)
{
    resultat = 0;
    const auto base = resous(racine);
    if (!base) return ERROR_INVALID_HANDLE;
    const QString chemin = joint(base->chemin, sousCle);
    if (!existe(litRuche(base->racine), chemin)) return ERROR_FILE_NOT_FOUND;
    resultat = nouvelleOuverte(base->racine, chemin);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY racine, const QString& sousCle, HKEY& resultat)
{
    resultat = 0;
    const auto base = resous(racine);
    if (!base) return ERROR_INVALID_HANDLE;
    const QString chemin = joint(base->chemin, sousCle);
    const LONG r = changeRuche(base->racine, [&](Ruche& ruche, bool& change) {
        const QStringList parties = chemin.split(u'\\', Qt::SkipEmptyParts);
        QString partiel;
        for (const QString& p : parties) {
            partiel = partiel.isEmpty() ? p : partiel + u'\\' + p;
            const QString k = cleDeRecherche(partiel);
            if (ruche.contains(k)) {
                partiel = ruche.value(k).chemin; // keeps the case of the existing key
                continue;
            }
            ruche[k].chemin = partiel;
            change = true;
        }
        return ERROR_SUCCESS;
    });
    if (r != ERROR_SUCCESS) return r;
    resultat = nouvelleOuverte(base->racine, chemin);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY cle)
{
    if (estRacine(cle)) return ERROR_SUCCESS;
    auto& t = table();
    QMutexLocker verrou(&t.garde);
    return t.ouvertes.remove(cle) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY cle, const QString& nom, ValeurRegistre& valeur)
{
    const auto o = resous(cle);
    if (!o) return ERROR_INVALID_HANDLE;
    const Ruche ruche = litRuche(o->racine);
    const auto it = ruche.constFind(cleDeRecherche(o->chemin));
    if (it == ruche.constEnd()) return o->chemin.isEmpty() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
    const qsizetype i = indexValeur(*it, nom);
    if (i < 0) return ERROR_FILE_NOT_FOUND;
    valeur = it->valeurs[i].second;
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY cle, const QString& nom, ValeurRegistre& valeur, DWORD& taille)
{
    ValeurRegistre v;
    const LONG r = RegQueryValueEx(cle, nom, v);
    if (r != ERROR_SUCCESS) return r;
    DWORD besoin = 4;
    if (v.type == REG_SZ) besoin = static_cast<DWORD>(codepage::toCp1252(v.texte).size() + 1);
    if (v.type == REG_MULTI_SZ) besoin = static_cast<DWORD>(codepage::toCp1252(v.texte).size() + 2);
    const DWORD disponible = taille;
    taille = besoin;
    if (besoin > disponible) return ERROR_MORE_DATA;
    valeur = v;
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY cle, const QString& nom, const ValeurRegistre& valeur)
{
    const auto o = resous(cle);
    if (!o) return ERROR_INVALID_HANDLE;
    return changeRuche(o->racine, [&](Ruche& ruche, bool& change) -> LONG {
        const QString k = cleDeRecherche(o->chemin);
        if (!o->chemin.isEmpty() && !ruche.contains(k)) return ERROR_KEY_DELETED;
        Cle& c = ruche[k];
        if (c.chemin.isEmpty()) c.chemin = o->chemin;
        const qsizetype i = indexValeur(c, nom);
        if (i >= 0)
            c.valeurs[i].second = valeur;
        else
            c.valeurs.append({ nom, valeur });
        change = true;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValue(HKEY cle, const QString& nom)
{
    const auto o = resous(cle);
    if (!o) return ERROR_INVALID_HANDLE;
    return changeRuche(o->racine, [&](Ruche& ruche, bool& change) -> LONG {
        const auto it = ruche.find(cleDeRecherche(o->chemin));
        if (it == ruche.end()) return ERROR_FILE_NOT_FOUND;
        const qsizetype i = indexValeur(*it, nom);
        if (i < 0) return ERROR_FILE_NOT_FOUND;
        it->valeurs.removeAt(i);
        change = true;
        return ERROR_SUCCESS;
    });
}

namespace {

    LONG supprime(HKEY cle, const QString& sousCle, bool arbre)
    {
        const auto o = resous(cle);
        if (!o) return ERROR_INVALID_HANDLE;
        const QString chemin = joint(o->chemin, sousCle);
        if (chemin.isEmpty()) return ERROR_ACCESS_DENIED;
        return changeRuche(o->racine, [&](Ruche& ruche, bool& change) -> LONG {
            const QString k = cleDeRecherche(chemin);
            if (!ruche.contains(k)) return ERROR_FILE_NOT_FOUND;
            if (!sousCles(ruche, chemin).isEmpty() && !arbre) return ERROR_ACCESS_DENIED;
            for (auto it = ruche.begin(); it != ruche.end();) {
                if (it.key() == k || it.key().startsWith(k + u'\\'))
                    it = ruche.erase(it);
                else
                    ++it;
            }
            change = true;
            return ERROR_SUCCESS;
        });
    }

} // namespace

LONG RegDeleteKey(HKEY cle, const QString& sousCle)
{
    return supprime(cle, sousCle, false);
}
LONG RegDeleteTree(HKEY cle, const QString& sousCle)
{
    return supprime(cle, sousCle, true);
}

LONG RegEnumKeyEx(HKEY cle, DWORD index, QString& nom)
{
    const auto o = resous(cle);
    if (!o) return ERROR_INVALID_HANDLE;
    const Ruche ruche = litRuche(o->racine);
    if (!existe(ruche, o->chemin)) return ERROR_KEY_DELETED;
    const QStringList noms = sousCles(ruche, o->chemin);
    if (index >= static_cast<DWORD>(noms.size())) return ERROR_NO_MORE_ITEMS;
    nom = noms.at(index);
    return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY cle, DWORD index, QString& nom, ValeurRegistre& valeur)
{
    const auto o = resous(cle);
    if (!o) return ERROR_INVALID_HANDLE;
    const Ruche ruche = litRuche(o->racine);
    const auto it = ruche.constFind(cleDeRecherche(o->chemin));
    if (it == ruche.constEnd()) return o->chemin.isEmpty() ? ERROR_NO_MORE_ITEMS : ERROR_KEY_DELETED;
    auto valeurs = it->valeurs;
    std::sort(valeurs.begin(), valeurs.end(),
        [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    if (index >= static_cast<DWORD>(valeurs.size())) return ERROR_NO_MORE_ITEMS;
    nom = valeurs.at(index).first;
    valeur = valeurs.at(index).second;
    return ERROR_SUCCESS;
}

} // namespace win
