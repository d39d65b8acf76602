/*
 * Compiles a keyword text into the bytes of a rubric settings file, and reads one edition's
 * settings back from such a file. ConvertitRubriques hands the text to CompileRubriques, which
 * gathers one edition at a time and writes its index entry together with its detail record. In the
 * other direction ChargeRubriques gets a position from LitParamRub and passes it to
 * LitDetailRubriques. The detail record carries no field tags, so detailRubriques and
 * LitDetailRubriques must keep the same fields in the same order.
 */
#include "print/paramrub.h"

#include "core/etat.h"
#include "core/msgboite.h"
#include "platform/codepage/codepage.h"
#include "platform/win/chemins.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace print {

namespace {

    // Blank until FixeFichierParamRub is called; FichierParamRub then supplies the default name,
    // so a name has to be set before ChargeRubriques for it to count.
    QString g_fichierParamRub;

    QByteArray blancs(int n) { return QByteArray(n, ' '); }

    // Pads before cutting, so the result has exactly n bytes whether the text was short or long;
    // the fixed columns of the index rely on it.
    QByteArray cadre(const QByteArray& t, int n) { return QByteArray(t + blancs(n)).left(n); }

    void i16(QByteArray& o, int v)
    {
        const qint16 x = qToLittleEndian(qint16(v));
        o.append(reinterpret_cast<const char*>(&x), 2);
    }

    // The 2-byte length comes first because LecteurParamRub::texte has no terminator to look for.
    void ecritTexte(QByteArray& o, const QByteArray& t)
    {
        i16(o, int(t.size()));
        o.append(t);
    }

    // strchr also finds the terminating zero of its list, so trailing zero bytes are removed along
    // with the characters listed.
    QByteArray sansBlancsFinaux(QByteArray t, const char* retires)
    {
        while (!t.isEmpty() && std::strchr(retires, t.back()) != nullptr)
            t.chop(1);
        return t;
    }

    // Reads by position in a file whose size bounds every length.
    class LecteurParamRub
    {
    public:
        // The caller's position counts from 1, the device's from 0. A position outside the file
        // leaves the reader failed from the start instead of throwing.
        LecteurParamRub(QIODevice& f, qint64 position)
            : m_f(f)
        {
            m_ok = position >= 1 && position - 1 <= m_f.size() && m_f.seek(position - 1);
        }
        bool ok() const { return m_ok; }
        // Failure is sticky: after one refused length every later read gives nothing, so a caller
        // can read a series of fields and test ok() once at the end. The length is compared with
        // the bytes left before reading, which keeps a damaged length from causing a large
        // allocation.
        QByteArray octets(qint64 n)
        {
            if (!m_ok || n < 0 || n > m_f.size() - m_f.pos()) {
                m_ok = false;
                return {};
            }
            const QByteArray b = m_f.read(n);
            if (b.size() != n) m_ok = false;
            return b;
        }
        int i16()
        {
            const QByteArray b = octets(2);
            return m_ok ? qFromLittleEndian<qint16>(b.constData()) : 0;
        }
        QByteArray texte()
        {
            const int n = i16();
            // A negative length marks the reader failed, and octets then returns an empty text.
            if (n < 0) m_ok = false;
            return octets(n);
        }

    private:
        QIODevice& m_f;
        bool m_ok = false;
    };

    // The keyword file, line by line.
    struct Ligne
    {
        QByteArray brute;
        QByteArray motCle; // columns 1 to 7, trimmed, upper case
        QByteArray valeur; // column 8 on
    };

    // The split is by column, not by separator: "NOM", four blanks and "Balance" give the keyword
    // NOM and the value "Balance". The value is left untrimmed because script and preview lines
    // keep their indentation.
    Ligne decoupeLigne(const QByteArray& brute)
    {
        Ligne l;
        l.brute = brute;
        l.motCle = brute.left(7).trimmed().toUpper();
        l.valeur = brute.mid(7);
        return l;
    }

    bool commentaire(const QByteArray& ligne)
    {
        const QByteArray t = ligne.trimmed();
        return t.startsWith('\'');
    }

    // The zero byte stands for an empty value; it equals none of the letters the callers test, so
    // an empty flag line leaves the flag at 0.
    char premierOctet(const QByteArray& v)
    {
        const QByteArray t = v.trimmed().toUpper();
        return t.isEmpty() ? '\0' : t.at(0);
    }

    // The code and the name are not part of this record; they live in the index entry.
    QByteArray detailRubriques(const EditionRubriques& e)
    {
        QByteArray o;
        i16(o, e.ecran);
        i16(o, e.limite);
        i16(o, e.etiquettes);
        i16(o, e.paysage);
        i16(o, e.exec);
        // Twenty filler bytes, which LitDetailRubriques skips; dropping them would shift
        // everything after.
        o += blancs(20);
        ecritTexte(o, sansBlancsFinaux(e.script, " \r\n"));
        ecritTexte(o, e.apercu);
        o += cadre(e.table, 50);
        // The count is stored less one: 12 rubrics give 11 and none gives -1. The reader adds the
        // one back.
        i16(o, int(e.rubriques.size()) - 1);
        for (const RubriqueEdition& r : e.rubriques) {
            ecritTexte(o, r.nom);
            i16(o, r.genre);
            i16(o, r.numero);
            // A zero length still has to be written here, as the reader expects a text between the
            // number and the type.
            ecritTexte(o, QByteArray());
            o.append(r.type);
            ecritTexte(o, r.largeur);
            ecritTexte(o, r.masques);
            ecritTexte(o, r.texte5);
            ecritTexte(o, r.source);
        }
        return o;
    }

} // namespace

QString FichierParamRub()
{
    const QString n = g_fichierParamRub.trimmed();
    return n.isEmpty() ? QStringLiteral("ParamRub.dat") : n;
}

void FixeFichierParamRub(const QString& nom) { g_fichierParamRub = nom; }

qint32 LitParamRub(const QString& code, QIODevice& fichier, QString& nom)
{
    if (fichier.size() < DebutIndexRubriques - 1 || !fichier.seek(DebutIndexRubriques - 1)) return 0;
    const QByteArray index = fichier.read(TailleIndexRubriques);
    const QString cherche = code.trimmed();
    // Steps over whole entries only, so the 12 bytes left after the 227th (10000 - 227 × 44) are
    // never taken for one, nor is the tail of a truncated index.
    for (qsizetype p = 0; p + TailleEntreeIndex <= index.size(); p += TailleEntreeIndex) {
        const QString c = codepage::fromCp1252(index.mid(p, 10)).trimmed();
        // Unused entries are blank and are skipped, so an empty code finds nothing. With duplicate
        // codes the first entry wins.
        if (c.isEmpty() || c.compare(cherche, Qt::CaseInsensitive) != 0) continue;
        const qint32 position = qFromLittleEndian<qint32>(index.constData() + p + 40);
        if (position < DebutDetailRubriques) return 0; // a record pointing into the index is no settings
        nom = codepage::fromCp1252(index.mid(p + 10, 30)).trimmed();
        return position;
    }
    return 0;
}

// The fields are read without a test in between, since a failed reader returns zeros and empty
// texts. The checks come before the loop, where the count matters, and after it.
bool LitDetailRubriques(QIODevice& fichier, qint32 position, EditionRubriques& e)
{
    e = EditionRubriques();
    LecteurParamRub l(fichier, position);
    e.ecran = l.i16();
    e.limite = l.i16();
    e.etiquettes = l.i16();
    e.paysage = l.i16();
    e.exec = l.i16();
    l.octets(20);
    e.script = l.texte();
    e.apercu = l.texte();
    e.table = l.octets(50).trimmed();
    const int n = l.i16() + 1;
    // A stored -1 becomes 0 and is valid: an edition may have no rubrics. The upper bound is the
    // one CompileRubriques applies when writing.
    if (!l.ok() || n < 0 || n > RubriquesMaxEdition) return false;
    for (int i = 0; i < n && l.ok(); ++i) {
        RubriqueEdition r;
        r.nom = l.texte();
        r.genre = l.i16();
        r.numero = l.i16();
        r.texte = l.texte();
        const QByteArray t = l.octets(1);
        r.type = t.isEmpty() ? 'T' : t.at(0);
        r.largeur = l.texte();
        r.masques = l.texte();
        r.texte5 = l.texte();
        r.source = l.texte();
        e.rubriques << r;
    }
    if (!l.ok()) {
        // A record cut short in the middle of its rubrics must not leave a half-filled edition
        // with the caller.
        e = EditionRubriques();
        return false;
    }
    return true;
}

bool ChargeRubriques(const QString& code, EditionRubriques& edition)
{
    QFile f(win::cheminLinux(core::programme().RepDonnees + FichierParamRub()));
    if (!f.open(QIODevice::ReadOnly)) return false;
    QString nom;
    const qint32 position = LitParamRub(code, f, nom);
    if (position == 0 || !LitDetailRubriques(f, position, edition)) return false;
    // The code kept is the caller's spelling, not the index's, so its case may differ from that in
    // the file.
    edition.code = codepage::toCp1252(code.trimmed()).left(10);
    edition.nom = codepage::toCp1252(nom);
    return true;
}

// Cuts the line at colons, except those inside a quoted field: 3:"Solde: net":N:12.2 gives "3",
// "Solde: net", "N" and "12.2". The source comes before the masks on the line, unlike in the
// detail record.
RubriqueEdition LitLigneRubrique(const QByteArray& ligne)
{
    QList<QByteArray> champs;
    qsizetype i = 0;
    // The <= lets a line ending in a colon yield a last, empty field. Fields past the seventh are
    // cut but not used.
    while (i <= ligne.size() && champs.size() < ChampsMaxLigneRubrique) {
        QByteArray champ;
        // Blanks before an opening double quote do not count.
        qsizetype debut = i;
        while (debut < ligne.size() && ligne.at(debut) == ' ')
            ++debut;
        qsizetype fin;
        if (debut < ligne.size() && ligne.at(debut) == '"') {
            const qsizetype ferme = ligne.indexOf('"', debut + 1);
            // An unclosed quote runs to the end of the line, taking the remaining colons with it.
            const qsizetype apres = ferme < 0 ? ligne.size() : ferme + 1;
            fin = ligne.indexOf(':', apres);
        } else
            fin = ligne.indexOf(':', i);
        if (fin < 0) fin = ligne.size();
        champ = ligne.mid(i, fin - i).trimmed();
        if (champ.startsWith('"')) champ.remove(0, 1);
        if (champ.endsWith('"')) champ.chop(1);
        champs << champ;
        i = fin + 1;
    }
    // Short lines are filled up so that the seven accesses below stay in range.
    while (champs.size() < 7)
        champs << QByteArray();
    RubriqueEdition r;
    bool ok = false;
    r.numero = champs[0].toInt(&ok);
    // An unreadable number becomes 0, which makes CompileRubriques leave the rubric out with a
    // warning.
    if (!ok) r.numero = 0;
    r.nom = champs[1];
    r.type = champs[2].isEmpty() ? ' ' : champs[2].at(0);
    r.largeur = champs[3];
    r.texte5 = champs[4];
    r.source = champs[5];
    r.masques = champs[6];
    return r;
}

bool CompileRubriques(const QByteArray& motsCles, ResultatConversion& res)
{
    res = ResultatConversion();
    // The menu and index areas exist as blanks from the start; details are only appended after
    // them, so the first one lands at position 13001.
    QByteArray sortie = blancs(DebutDetailRubriques - 1);
    qsizetype positionIndex = DebutIndexRubriques;
    QByteArray menu;

    enum class Section { Aucune, Menu, Script, Apercu, Rubriques } section = Section::Aucune;
    EditionRubriques e;
    bool enCours = false;
    QByteArray ligneCourante;

    // Returns false so that a caller can set the message and give up in one statement.
    auto erreur = [&](const QString& description) {
        res.erreur = QStringLiteral("Buf :") + codepage::fromCp1252(ligneCourante) + u'\r' + description;
        return false;
    };

    // Writes the edition gathered so far. It runs when the next TYPE arrives and once more after
    // the last line, because nothing marks the end of an edition. Leaving out a nameless edition
    // counts as success; only exceeded limits stop the compilation.
    auto ecrit = [&]() -> bool {
        // Nothing is pending before the first TYPE, so settings placed above it are discarded.
        if (!enCours) return true;
        enCours = false;
        const QString code = codepage::fromCp1252(e.code);
        if (e.nom.trimmed().isEmpty()) {
            res.avertissements << qMakePair(code,
                QStringLiteral("L'édition \"%1\" n'a pas de nom (NOM) : elle n'est pas écrite.").arg(code));
            return true;
        }
        if (res.editions >= EditionsMaxRubriques)
            return erreur(QStringLiteral("Le fichier ne peut contenir que %1 éditions.").arg(EditionsMaxRubriques));
        QList<RubriqueEdition> ecrites;
        for (const RubriqueEdition& r : e.rubriques) {
            if (r.numero == 0) {
                res.avertissements << qMakePair(code, QStringLiteral("Pas de numéro de rubrique nul !"));
                continue;
            }
            ecrites << r;
        }
        if (ecrites.size() > RubriquesMaxEdition)
            return erreur(QStringLiteral("L'édition \"%1\" a plus de %2 rubriques.").arg(code).arg(RubriquesMaxEdition));
        EditionRubriques w = e;
        w.rubriques = ecrites;
        QByteArray entree = cadre(e.code, 10) + cadre(e.nom, 30);
        // Must be taken before the detail is appended: the current size plus one is where the
        // record will begin.
        const qint32 pos = qToLittleEndian(qint32(sortie.size() + 1));
        entree.append(reinterpret_cast<const char*>(&pos), 4);
        // The entry replaces exactly as many bytes as it holds, so the size of the buffer, and
        // with it the positions already recorded, do not move.
        sortie.replace(positionIndex - 1, TailleEntreeIndex, entree);
        positionIndex += TailleEntreeIndex;
        sortie += detailRubriques(w);
        ++res.editions;
        return true;
    };

    QList<QByteArray> lignes = motsCles.split('\n');
    // A final newline makes split return an extra empty piece, which would otherwise add a blank
    // line to an open script or preview.
    if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
    for (QByteArray brute : lignes) {
        if (brute.endsWith('\r')) brute.chop(1);
        ligneCourante = brute;
        // Tested before the section is looked at, so a line starting with an apostrophe is dropped
        // inside a script too.
        if (commentaire(brute)) continue;
        const Ligne l = decoupeLigne(brute);
        // Seven blank columns mean the line continues the open section.
        if (l.motCle.isEmpty()) {
            switch (section) {
            case Section::Menu:
                if (!l.valeur.isEmpty()) menu += l.valeur + '\t';
                break;
            case Section::Script:
                e.script += "\r\n" + l.valeur;
                break;
            case Section::Apercu:
                e.apercu += "\r\n" + l.valeur;
                break;
            case Section::Rubriques:
                if (!l.valeur.trimmed().isEmpty()) e.rubriques << LitLigneRubrique(l.valeur);
                break;
            case Section::Aucune:
                break;
            }
            continue;
        }
        // Any keyword, even an unknown one, closes the open section; continuation lines after an
        // unknown one are ignored.
        section = Section::Aucune;
        const QByteArray v = l.valeur.trimmed();
        if (l.motCle == "MENU") {
            menu = l.valeur + '\t';
            section = Section::Menu;
        } else if (l.motCle == "TYPE") {
            if (!ecrit()) return false;
            e = EditionRubriques();
            e.code = v;
            enCours = true;
        } else if (l.motCle == "NOM")
            e.nom = v;
        else if (l.motCle == "EXEC")
            e.exec = premierOctet(v) == 'M' ? -1 : 0;
        else if (l.motCle == "ECRAN")
            e.ecran = premierOctet(v) == 'V' ? -1 : 0;
        else if (l.motCle == "ETIQ")
            e.etiquettes = premierOctet(v) == 'O' ? -1 : 0;
        else if (l.motCle == "PAYSAG")
            e.paysage = premierOctet(v) == 'O' ? -1 : 0;
        else if (l.motCle == "LIMIT") {
            bool ok = false;
            const int n = v.toInt(&ok);
            // Only 1 to 99 are accepted: "20" gives 20, while "150", "0" or a word gives 99.
            e.limite = ok && n > 0 && n < 100 ? n : 99;
        } else if (l.motCle == "SCRIPT") {
            e.script = l.valeur;
            section = Section::Script;
        } else if (l.motCle == "APERCU") {
            e.apercu = l.valeur;
            section = Section::Apercu;
        } else if (l.motCle == "TABLE")
            e.table = v;
        else if (l.motCle == "RUBRIQ") {
            if (!v.isEmpty()) e.rubriques << LitLigneRubrique(l.valeur);
            section = Section::Rubriques;
        }
        if (menu.size() > TailleMenuRubriques)
            return erreur(QStringLiteral("Le texte du menu dépasse %1 caractères.").arg(TailleMenuRubriques));
    }
    // Errors found from here on belong to no particular line, so the message shows none.
    ligneCourante.clear();
    if (!ecrit()) return false;
    // Continuation lines skip the check inside the loop, so a menu that ends the file is only
    // measured here.
    if (menu.size() > TailleMenuRubriques)
        return erreur(QStringLiteral("Le texte du menu dépasse %1 caractères.").arg(TailleMenuRubriques));
    sortie.replace(0, menu.size(), menu);
    res.fichier = sortie;
    return true;
}

bool ConvertitRubriques(const QString& fichierAscii, const QString& fichierResultat)
{
    QFile entree(fichierAscii);
    ResultatConversion res;
    bool ok = false;
    // A keyword file is a few kilobytes; anything above this is not one.
    constexpr qint64 kTailleMax = 16 * 1024 * 1024;
    if (!entree.open(QIODevice::ReadOnly))
        res.erreur = QStringLiteral("Buf :\rFichier introuvable : ") + fichierAscii;
    else if (entree.size() > kTailleMax)
        res.erreur = QStringLiteral("Buf :\rLe fichier est trop grand pour un fichier de mots-clés.");
    else
        ok = CompileRubriques(entree.readAll(), res);
    // Shown even when the compilation failed, as warnings gathered before the error remain in the
    // result.
    for (const auto& a : res.avertissements)
        core::MsgBoite(QStringLiteral("!#") + a.second, a.first);
    if (ok) {
        // QSaveFile writes to a temporary file and replaces the target at commit, so a failed
        // write leaves an earlier result file intact.
        QSaveFile sortie(fichierResultat);
        if (sortie.open(QIODevice::WriteOnly) && sortie.write(res.fichier) == res.fichier.size() && sortie.commit())
            return true;
        res.erreur = QStringLiteral("Buf :\r") + sortie.errorString();
    }
    core::MsgBoite(QStringLiteral("!#") + res.erreur.replace(u'@', u' '), QStringLiteral("Conversion rubriques"));
    return false;
}

// Each colour is 255 at its own centre and loses 16 per cell of distance, reaching 0 from 16 cells
// away. For v = 4, cell (4, 4) is the centre of blue: it gets red 127, green 112 and blue 255. At
// v = 8 the three centres meet in cell (8, 8), which is white.
void CouleurCelluleConversion(int i, int j, int v, int& rouge, int& vert, int& bleu)
{
    auto r = [](double x, double y) { return int(std::lround(16.0 * std::sqrt(x * x + y * y))); };
    rouge = 255 - std::min(255, r(j - v, v + i - 16));
    vert = 255 - std::min(255, r(i - 8, v + j - 16));
    bleu = 255 - std::min(255, r(i - v, j - v));
}

} // namespace print
