/*
 * Converts edition models between ModeleEdition and the packed bytes held in the Data field of the
 * Param table, and installs one as the loaded model. Loading runs from record to bytes
 * (LitModele), to structure (LitDonneesModele), to the shared modeleCharge() (installe); saving
 * goes through DonneesModele and then EnregistreModele. The block functions near the end read and
 * change that shared state, so they need a model installed first. During a run of editions
 * ChargeModele also keeps what it read in etat().ModeleLuSerie, from which RechargeModeleSerie
 * installs it again without reading the table.
 */
#include "print/modele.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/variant.h"
#include "print/etat.h"

#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <utility>

namespace print {

namespace {

    const QString kParam = QStringLiteral("Param");
    const QString kTypNum = QStringLiteral("TypNum");

    // Appends fields with no padding or tag, so the order of calls is the format and Lecteur has
    // to read in the same order. m_o is open to the callers because the script and the images have
    // 32-bit lengths and are appended raw.
    class Ecrivain
    {
    public:
        // Keeps the low eight bits: 300 would be stored as 44. Values have to be bounded before
        // they get here, as EnregistreModele does for rubrique.
        void i8(int v) { m_o.append(char(quint8(v))); }
        void i16(int v)
        {
            const qint16 x = qToLittleEndian(qint16(v));
            m_o.append(reinterpret_cast<const char*>(&x), 2);
        }
        void i32(qint32 v)
        {
            const qint32 x = qToLittleEndian(v);
            m_o.append(reinterpret_cast<const char*>(&x), 4);
        }
        // The length goes first as a signed 16-bit word, so a text must stay within 32767 bytes
        // for Lecteur::texte to accept it.
        void texte(const QByteArray& b)
        {
            i16(int(b.size()));
            m_o.append(b);
        }
        QByteArray m_o;
    };

    // Reads fields one after the other; the first that would pass the end makes the reader
    // fail, and every read after it gives 0 or the empty text.
    class Lecteur
    {
    public:
        explicit Lecteur(const QByteArray& d)
            : m_d(d)
        {
        }
        bool ok() const { return m_ok; }
        qsizetype reste() const { return m_d.size() - m_pos; }
        // Checks without advancing; the callers move m_pos themselves. Comparing n with what
        // remains, rather than adding it to m_pos, cannot overflow whatever length the data
        // announces.
        bool prend(qsizetype n)
        {
            if (!m_ok || n < 0 || n > reste()) {
                m_ok = false;
                return false;
            }
            return true;
        }
        int u8()
        {
            if (!prend(1)) return 0;
            // Through quint8, so that a byte of 0xC8 reads as 200 and not as -56 where char is
            // signed.
            return quint8(m_d[m_pos++]);
        }
        int i16()
        {
            if (!prend(2)) return 0;
            const qint16 v = qFromLittleEndian<qint16>(m_d.constData() + m_pos);
            m_pos += 2;
            return v;
        }
        qint32 i32()
        {
            if (!prend(4)) return 0;
            const qint32 v = qFromLittleEndian<qint32>(m_d.constData() + m_pos);
            m_pos += 4;
            return v;
        }
        QByteArray octets(qsizetype n)
        {
            if (!prend(n)) return {};
            const QByteArray b = m_d.mid(m_pos, n);
            m_pos += n;
            return b;
        }
        QByteArray texte()
        {
            const int n = i16();
            if (n < 0) { // a negative length is damage, not an empty text
                m_ok = false;
                return {};
            }
            return octets(n);
        }

    private:
        // A reference, not a copy: the bytes given to the constructor must outlive the reader.
        const QByteArray& m_d;
        qsizetype m_pos = 0;
        bool m_ok = true;
    };

    // The smallest stored size of a block and of a control record, for the counts' bounds.
    constexpr int kBlocMin = 2 + 2 + 6 * 2 + 2 + 2 + 2;
    // Type and corners take 9 bytes, the six texts 12, the two colours 8, cadrage and options 4,
    // the eight remaining single bytes 8. The other layouts add to this, so the bound holds for
    // them too.
    constexpr int kControleMin = 41; // the layout of version 3 with every text empty

    // Writes the full layout whatever version the model was read from: 32-bit corners, bar code,
    // euro and RTF fields. The version stored beside the bytes must therefore be one that
    // litControleModele reads in full.
    void ecritControleModele(Ecrivain& e, const ControleModele& c)
    {
        e.i8(c.type);
        for (qint32 v : { c.gauche, c.haut, c.droite, c.bas })
            e.i32(v);
        e.texte(c.libelle);
        e.texte(c.police);
        e.i8(c.italique);
        e.i8(c.taille);
        e.i8(c.gras);
        e.i8(c.souligne);
        e.i32(c.fond);
        e.i32(c.couleur);
        e.texte(c.format);
        e.texte(c.champ);
        e.i8(c.rubrique);
        e.i16(c.cadrage);
        e.i8(c.selection);
        e.i8(c.largeurStylo);
        e.i16(c.options);
        e.texte(c.fichierImage);
        e.i8(c.parametre);
        e.texte(c.source);
        e.texte(c.codeBarre);
        e.i8(c.conversionEuro);
        e.i8(c.formatRTF);
        // The image length and bytes exist for this type alone; the reader tests the same type,
        // which it has read as the first field.
        if (c.type == ControleImage) {
            e.i32(qint32(c.image.size()));
            e.m_o.append(c.image);
        }
    }

    void litControleModele(Lecteur& l, int version, ControleModele& c)
    {
        // Starts from defaults, so the fields an older layout lacks do not keep values from an
        // earlier use of the record.
        c = ControleModele();
        c.type = l.u8();
        // Version 3 alone holds the corners as 16-bit words; reading them at the wrong width would
        // shift all the fields that follow.
        if (version == 3) {
            c.gauche = l.i16();
            c.haut = l.i16();
            c.droite = l.i16();
            c.bas = l.i16();
        } else {
            c.gauche = l.i32();
            c.haut = l.i32();
            c.droite = l.i32();
            c.bas = l.i32();
        }
        c.libelle = l.texte();
        c.police = l.texte();
        c.italique = l.u8();
        c.taille = l.u8();
        c.gras = l.u8();
        c.souligne = l.u8();
        c.fond = l.i32();
        c.couleur = l.i32();
        c.format = l.texte();
        c.champ = l.texte();
        c.rubrique = l.u8();
        c.cadrage = l.i16();
        c.selection = l.u8();
        c.largeurStylo = l.u8();
        c.options = l.i16();
        c.fichierImage = l.texte();
        c.parametre = l.u8();
        c.source = l.texte();
        // Versions 3 to 5 lack the bar code, 3 to 6 the euro flag and 3 to 7 the RTF flag. Version
        // 6 thus reads a bar code and leaves the other two at their defaults. Numbers below 3,
        // including the 0 LitModele gives for an empty Version, mean the full layout.
        const bool avecCodeBarre = version < 3 || version > 5;
        const bool avecEuro = version < 3 || version > 6;
        const bool avecRtf = version < 3 || version > 7;
        if (avecCodeBarre) c.codeBarre = l.texte();
        if (avecEuro) c.conversionEuro = l.u8();
        if (avecRtf) c.formatRTF = l.u8();
        if (c.type == ControleImage) {
            const qint32 n = l.i32();
            c.image = l.octets(n); // refused when more than what remains
        }
    }

    QString nomModele(const QString& type, int numero)
    {
        return QStringLiteral("\"%1\" n° %2").arg(type).arg(numero);
    }

    bool blocValide(int bloc)
    {
        return bloc >= 0 && bloc < modeleCharge().blocs.size();
    }

    // Counts from 1, which leaves 0 free to mean "no number given" in installe.
    quint64 nouvelleGenerationBlocs()
    {
        static std::atomic<quint64> derniere { 0 };
        return ++derniere;
    }

    // Replaces the whole loaded model except its rubriques, which the caller sets beforehand and
    // which are moved out before the reset. A generation of 0 takes a new number;
    // RechargeModeleSerie passes the earlier one because it puts the same blocks back.
    void installe(const ModeleEdition& m, int masqueCadrage, int ajoutCadrage, quint64 generation = 0)
    {
        ModeleCharge& c = modeleCharge();
        QList<RubriqueEdition> rubriques = std::move(c.rubriques); // the edition's, set apart
        c = ModeleCharge();
        c.generationBlocs = generation != 0 ? generation : nouvelleGenerationBlocs();
        c.rubriques = std::move(rubriques);
        c.blocs = m.blocs;
        c.controles = m.controles;
        // The mask applies first, then the added bits. For printing, 0x0FEF clears bit 4 and bits
        // 12 to 15, so 0x1012 becomes 0x0002; for editing, 0xFFFF keeps the low sixteen bits,
        // turning a negative word read from the file into its unsigned value.
        for (ControleModele& ctl : c.controles)
            ctl.cadrage = (ctl.cadrage & masqueCadrage) | ajoutCadrage;
        c.etiquette = m.etiquette;
        c.largeurBloc = m.etiquette != 0 ? m.largeurEtiquette : m.largeurPage;
        c.nbEtiquettes = m.nbEtiquettes;
        c.ecartHorizontal = m.ecartHorizontal;
        c.ecartVertical = m.ecartVertical;
        // These lists run parallel to the blocks and controls and share their indexes, so they are
        // sized together with them. The decoded texts are not sized here: TextesDe does it on
        // first use.
        c.sauves.resize(c.blocs.size());
        c.cache.resize(c.controles.size());
        c.debordements.resize(c.controles.size());
    }

} // namespace

// High byte first, the opposite of Ecrivain::i16: 0x1234 gives the bytes 12 34, and -1 gives FF
// FF.
QByteArray MotEnTexte(int mot)
{
    const quint16 m = quint16(mot);
    QByteArray r;
    r.append(char(m >> 8)).append(char(m & 0xFF));
    return r;
}

// Missing bytes count as 0 and bytes past the second are ignored: the single byte 12 gives 0x1200,
// and FF FE gives -2.
qint16 TexteEnMot(const QByteArray& texte)
{
    const int a = texte.size() > 0 ? quint8(texte[0]) : 0;
    const int b = texte.size() > 1 ? quint8(texte[1]) : 0;
    return qint16(quint16(a * 256 + b));
}

// Folds an unsigned word into the signed type with the same bits: 40000 gives -25536. Anything
// outside 0 to 65535 raises the overflow error instead of wrapping.
qint16 MotSigne(long valeur)
{
    if (valeur < 0 || valeur > 65535) vb::leveErreur(vb::ErrDepassement);
    return qint16(quint16(valeur));
}

// The way back from MotSigne: -25536 gives 40000.
int MotNonSigne(qint16 valeur) { return quint16(valeur); }

// For example 65538 (0x00010002) gives the bytes 00 02 00 01. DecodeReference undoes it.
QByteArray EncodeReference(quint32 index)
{
    // Two words, the low one first, each its high byte first (MotEnTexte).
    const char octets[4] = { char(quint8(index >> 8)), char(quint8(index)), char(quint8(index >> 24)), char(quint8(index >> 16)) };
    // The length is given because the bytes may hold zeros, at which a plain C string would end.
    return QByteArray(octets, 4);
}

// Missing bytes read as 0, so the two bytes 00 05 give 5 and an empty text gives 0.
qint32 DecodeReference(const QByteArray& texte)
{
    if (texte.isEmpty()) return 0;
    const auto octet = [&texte](qsizetype i) { return i < texte.size() ? quint32(quint8(texte[i])) : 0u; };
    const quint32 bas = octet(0) << 8 | octet(1);
    const quint32 haut = octet(2) << 8 | octet(3);
    return qint32(bas | (haut << 16));
}

// The field order here must stay in step with LitDonneesModele. Both counts are stored as the last
// index, not the number: three blocks write 2, and an empty list writes -1.
QByteArray DonneesModele(const ModeleEdition& m)
{
    Ecrivain e;
    e.i32(qint32(m.script.size()));
    e.m_o.append(m.script);
    for (int v : { m.largeurPage, m.etiquette, m.paysage, m.largeurEtiquette, m.hauteurEtiquette,
             m.ecartHorizontal, m.ecartVertical, m.nbEtiquettes })
        e.i16(v);
    e.i16(int(m.blocs.size()) - 1);
    for (const BlocModele& b : m.blocs) {
        e.texte(b.nom);
        e.texte(b.nomCourt);
        for (int v : { b.haut, b.hauteur, b.basDePage, b.sautAvant, b.sautApres, b.nonImprime })
            e.i16(v);
        // The references travel as a single text of four bytes each, so three controls give a
        // length of 12.
        QByteArray refs;
        for (qint32 c : b.controles)
            refs += EncodeReference(quint32(c));
        e.texte(refs);
        e.texte(b.bords);
        e.i16(b.sansValeurs);
    }
    e.i16(int(m.controles.size()) - 1);
    for (const ControleModele& c : m.controles)
        ecritControleModele(e, c);
    return e.m_o;
}

// Rebuilds a model from its bytes and refuses damaged data, giving the reason when the caller
// asked for one. After a refusal m may be partly filled and must not be used; LitModele empties
// it.
bool LitDonneesModele(const QByteArray& donnees, int version, ModeleEdition& m, QString* raison)
{
    auto refuse = [&](const QString& r) {
        if (raison) *raison = r;
        return false;
    };
    if (donnees.size() > TailleMaxModele) return refuse(QStringLiteral("trop grand"));
    m = ModeleEdition();
    Lecteur l(donnees);
    const qint32 longueur = l.i32();
    // A negative length, or one beyond the data, makes the reader fail here, which the next line
    // reports.
    m.script = l.octets(longueur);
    if (!l.ok()) return refuse(QStringLiteral("script tronqué"));
    m.largeurPage = l.i16();
    m.etiquette = l.i16();
    // Versions 3 and 4 have no orientation word. Reading one there would shift the rest of the
    // model by two bytes.
    m.paysage = version > 4 || version < 3 ? l.i16() : 0;
    m.largeurEtiquette = l.i16();
    m.hauteurEtiquette = l.i16();
    m.ecartHorizontal = l.i16();
    m.ecartVertical = l.i16();
    m.nbEtiquettes = l.i16();
    // A stored -1 means no block; anything lower gives a negative count, refused just below.
    const int nb = l.i16() + 1;
    // The count must be plausible before memory is reserved for it: 100 blocks need at least 2200
    // remaining bytes, at 22 each.
    if (!l.ok() || nb < 0 || qsizetype(nb) * kBlocMin > l.reste()) return refuse(QStringLiteral("blocs"));
    m.blocs.reserve(nb);
    for (int i = 0; i < nb; ++i) {
        BlocModele b;
        b.nom = l.texte();
        b.nomCourt = l.texte();
        b.haut = l.i16();
        b.hauteur = l.i16();
        b.basDePage = l.i16();
        b.sautAvant = l.i16();
        b.sautApres = l.i16();
        b.nonImprime = l.i16();
        const QByteArray refs = l.texte();
        // A read that failed gives an empty text, which passes this test and is caught by the ok()
        // check at the end of the block.
        if (refs.size() % 4 != 0) return refuse(QStringLiteral("références du bloc %1").arg(i));
        for (qsizetype p = 0; p < refs.size(); p += 4)
            b.controles << DecodeReference(refs.mid(p, 4));
        b.bords = l.texte();
        b.sansValeurs = l.i16();
        if (!l.ok()) return refuse(QStringLiteral("bloc %1").arg(i));
        m.blocs << b;
    }
    const int nc = l.i16() + 1;
    if (!l.ok() || nc < 0 || qsizetype(nc) * kControleMin > l.reste())
        return refuse(QStringLiteral("contrôles"));
    // Sized after the count was checked against the remaining bytes, then filled in place.
    m.controles.resize(nc);
    for (int i = 0; i < nc; ++i) {
        litControleModele(l, version, m.controles[i]);
        if (!l.ok()) return refuse(QStringLiteral("contrôle %1").arg(i));
    }
    // Blocks come before controls in the data, so their references can be checked only now that
    // the number of controls is known. Valid indexes run from 0 to nc - 1.
    for (const BlocModele& b : m.blocs)
        for (qint32 c : b.controles)
            if (c < 0 || c >= nc) return refuse(QStringLiteral("référence %1").arg(c));
    return true;
}

// False covers two cases that trouve tells apart: no such record, which is silent, and a damaged
// model, which the user is told about. The recordset is closed on both paths before any message
// box is shown.
bool LitModele(dao::Database& db, const QString& type, int numero, ModeleEdition& modele, bool* trouve)
{
    if (trouve) *trouve = false;
    dao::Recordset rs = core::OuvreRecordsetTable(db, kParam, dao::dbOpenTable, kTypNum);
    if (!core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(type), vb::Variant(numero) })) {
        rs.Close();
        return false;
    }
    if (trouve) *trouve = true;
    const vb::Variant v = rs(QStringLiteral("Version")).Value();
    // A null, empty or non-numeric Version gives 0, which the reader takes as the full layout.
    const int version = v.isNull() || v.isEmpty() ? 0 : vb::CStr(v).trimmed().toInt();
    // The long binary by pieces, each one checked against what the field holds.
    dao::Field data = rs(QStringLiteral("Data"));
    const int taille = data.FieldSize();
    QByteArray donnees;
    // The size is tested before the buffer is reserved, so an oversized field is never read.
    bool complet = taille >= 0 && taille <= TailleMaxModele;
    if (complet) {
        donnees.reserve(taille);
        for (int pos = 0; pos < taille; pos += TailleMorceauModele) {
            // The last piece is shorter when the size is not a multiple of TailleMorceauModele.
            const int n = qMin(TailleMorceauModele, taille - pos);
            const QByteArray morceau = data.GetChunk(pos, n);
            if (morceau.size() != n) {
                complet = false;
                break;
            }
            donnees += morceau;
        }
    }
    rs.Close();
    QString raison;
    if (complet && LitDonneesModele(donnees, version, modele, &raison)) return true;
    // Drops whatever was decoded before the failure, so the caller gets an empty model rather than
    // half of one.
    modele = ModeleEdition();
    core::MsgBoite(QStringLiteral("!#Le modèle d'édition %1 est endommagé :@il ne peut pas être chargé.")
                       .arg(nomModele(type, numero)),
        QStringLiteral("Erreur"));
    return false;
}

// Checks the limits before the table is opened, so a refused model leaves the stored one as it
// was. Returns the number the model was saved under, or 0 when it was refused or could not be
// written.
int EnregistreModele(
    dao::Database& db, const QString& type, int numero, const QString& nom, const ModeleEdition& modele)
{
    if (modele.blocs.size() > BlocsMaxModele) {
        core::MsgBoite(QStringLiteral("!#Le modèle compte %1 blocs :@une édition n'en imprime que %2 au plus.")
                           .arg(modele.blocs.size())
                           .arg(BlocsMaxModele),
            QStringLiteral("Enregistrement du modèle"));
        return 0;
    }
    // The field is stored in one byte, so a number that does not fit would come back as a
    // different one.
    for (const ControleModele& c : modele.controles)
        if (c.rubrique < 0 || c.rubrique > RubriqueMaxModele) {
            core::MsgBoite(QStringLiteral("!#La rubrique n° %1 ne peut pas être placée dans un modèle :@les "
                                          "numéros vont de 1 à %2.")
                               .arg(c.rubrique)
                               .arg(RubriqueMaxModele),
                QStringLiteral("Enregistrement du modèle"));
            return 0;
        }
    return EnregistreModele(db, type, numero, nom, DonneesModele(modele));
}

// Saves bytes already in the current layout, since they are stamped with VersionModele. A negative
// numero asks for the first free number from 1 to its absolute value: with -5 and 1, 2 and 4
// taken, 3 is used. When all five are taken the model replaces number 5.
int EnregistreModele(
    dao::Database& db, const QString& type, int numero, const QString& nom, const QByteArray& donnees)
{
    dao::Recordset rs = core::OuvreRecordsetTable(db, kParam, dao::dbOpenTable, kTypNum);
    // Optimistic locking in DAO: the record is locked while the update is written, not from Edit
    // onwards.
    rs.setLockEdits(false);
    if (numero < 0) {
        const int plafond = -numero;
        numero = plafond;
        for (int n = 1; n <= plafond; ++n)
            if (!core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(type), vb::Variant(n) })) {
                numero = n;
                break;
            }
    }
    // Looks the key up again because the search for a free number ends on a failed lookup, which
    // leaves no current record to edit. The type and number are set on a new record alone.
    if (core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(type), vb::Variant(numero) }))
        rs.Edit();
    else {
        rs.AddNew();
        rs(QStringLiteral("TypParam")) = vb::Variant(type);
        rs(QStringLiteral("NumParam")) = vb::Variant(numero);
    }
    rs(QStringLiteral("NomParam"))
        = vb::Variant(nom.trimmed().isEmpty() ? QStringLiteral("<Sans Nom>") : nom);
    rs(QStringLiteral("Version")) = vb::Variant(QString::number(VersionModele));
    rs(QStringLiteral("Data")) = vb::Variant(donnees);
    rs(QStringLiteral("Modifiable")) = vb::Variant(true);
    const int statut = core::MajEnregistrement(rs);
    rs.Close();
    return statut == 0 ? numero : 0;
}

// Returns whether the record was found; a missing one is no error and changes nothing.
bool SupprimeModele(dao::Database& db, const QString& type, int numero)
{
    dao::Recordset rs = core::OuvreRecordsetTable(db, kParam, dao::dbOpenTable, kTypNum);
    const bool trouve = core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(type), vb::Variant(numero) });
    if (trouve) core::SupprimeEnregistrement(rs);
    rs.Close();
    return trouve;
}

bool ChercheParametrage(dao::Database& db, const QString& edition, int& numero)
{
    dao::Recordset rs = core::OuvreRecordsetTable(db, kParam, dao::dbOpenTable, kTypNum);
    const bool trouve = core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(edition), vb::Variant(numero) });
    rs.Close();
    return trouve;
}

void ChargeModeleImpression(const ModeleEdition& modele) { installe(modele, 0x0FEF, 0); }

void ChargeModeleEdition(const ModeleEdition& modele) { installe(modele, 0xFFFF, CadrageTabulations); }

// Reads the model, then installs it in its editing form with its rubriques and script. When the
// read fails it returns before the loaded model is touched.
bool ChargeModele(dao::Database& db, const QString& type, int numero)
{
    ModeleSerie lu;
    bool trouve = false;
    if (!LitModele(db, type, numero, lu.modele, &trouve)) return false;
    EditionRubriques e;
    // When the rubriques cannot be loaded the list stays empty, and installing that empty list
    // removes those of the previous edition.
    if (ChargeRubriques(type, e)) lu.rubriques = e.rubriques;
    lu.script = codepage::fromCp1252(lu.modele.script);
    // Must come before ChargeModeleEdition, because installe carries over the rubriques it finds
    // in the loaded model.
    etat().Modele.rubriques = lu.rubriques;
    ChargeModeleEdition(lu.modele);
    script::FixeScriptModele(lu.script);
    if (SerieEditionsEnCours()) {
        // Taken after the installation, which is what assigns the number. The move into
        // ModeleLuSerie comes last, as it empties lu.
        lu.generationBlocs = etat().Modele.generationBlocs;
        lu.base = db;
        lu.type = type;
        lu.numero = numero;
        etat().ModeleLuSerie = std::move(lu);
    }
    return true;
}

// Puts back the model kept by ChargeModele when the database, type and number are all the same,
// undoing changes the previous job made to the loaded one. Otherwise it returns false with nothing
// changed, and the model has to be read with ChargeModele.
bool RechargeModeleSerie(const dao::Database& db, const QString& type, int numero)
{
    const std::optional<ModeleSerie>& lu = etat().ModeleLuSerie;
    if (!SerieEditionsEnCours() || !lu || !(lu->base == db) || lu->numero != numero || lu->type != type) return false;
    ModeleCharge& c = modeleCharge();
    // Copied, not moved: the kept model must stay whole for the next job of the run.
    c.rubriques = lu->rubriques;
    // The texts decoded for the job before stay: each one is decoded again once its control's
    // bytes differ (a control changed by that job's script).
    QList<TextesControle> textes = std::move(c.textes);
    // The decoded texts had to be moved out first, since installe resets the structure that holds
    // them.
    installe(lu->modele, 0xFFFF, CadrageTabulations, lu->generationBlocs);
    // Kept when there is exactly one entry per control, as they are matched by index; otherwise
    // TextesDe builds the list afresh.
    if (textes.size() == c.controles.size()) c.textes = std::move(textes);
    script::FixeScriptModele(lu->script);
    return true;
}

// Keeps the source bytes beside the result, so that a later change of the bytes can be noticed. In
// key form the text is also trimmed and put in capitals: " Nom " gives "NOM". The reference
// returned is to the member and changes with the next decode.
const QString& TexteDecode::decode(const QByteArray& octets)
{
    m_octets = octets;
    m_texte = m_cle ? codepage::fromCp1252(octets).trimmed().toUpper() : codepage::fromCp1252(octets);
    m_fait = true;
    return m_texte;
}

TextesControle& TextesDe(int controle)
{
    return TextesDe(modeleCharge(), controle);
}

// Grows the list to one entry per control on first use. The index is not checked, so it must be
// that of an existing control, and a reference obtained earlier does not survive a growth of the
// list.
TextesControle& TextesDe(ModeleCharge& m, int controle)
{
    if (m.textes.size() < m.controles.size()) m.textes.resize(m.controles.size());
    return m.textes[controle];
}

// The first block whose name matches, ignoring case, or -1. Blanks are trimmed from the name
// sought, not from the stored ones.
int IndexBloc(const QString& nom)
{
    const QString cherche = nom.trimmed();
    const QList<BlocModele>& blocs = std::as_const(modeleCharge().blocs);
    for (qsizetype i = 0; i < blocs.size(); ++i) {
        const QByteArray& n = blocs[i].nom;
        // A plain ASCII name reads the same in Windows-1252 and Latin-1: compared as it stands.
        const bool ascii = std::all_of(n.cbegin(), n.cend(), [](char c) { return uchar(c) < 0x80; });
        if (ascii ? QLatin1StringView(n).compare(cherche, Qt::CaseInsensitive) == 0
                  : codepage::fromCp1252(n).compare(cherche, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// The letters come in a fixed order and depend on case: s for a break before, S for one after, B
// for the page bottom, C for not printed. A page-bottom block with a break before gives "sB"; an
// index out of range gives an empty text.
QString AttributsBloc(int bloc)
{
    if (!blocValide(bloc)) return {};
    const BlocModele& b = modeleCharge().blocs[bloc];
    QString r;
    if (b.sautAvant) r += u's';
    if (b.sautApres) r += u'S';
    if (b.basDePage) r += u'B';
    if (b.nonImprime) r += u'C';
    return r;
}

// A number above 700 or an unknown block gives false without a search.
bool BlocContientRubrique(int bloc, int rubrique)
{
    if (!blocValide(bloc) || rubrique > 700) return false;
    const ModeleCharge& m = modeleCharge();
    for (qint32 c : m.blocs[bloc].controles)
        if (c >= 0 && c < m.controles.size() && m.controles[c].rubrique == rubrique) return true;
    return false;
}

// Searches from the end, so the last matching control of the block wins: with matches whose
// parametre is 1 and then 3, the result is 3. It returns that parametre, not the control's index,
// and -1 when nothing matches.
int ChercheControlBloc(int bloc, int rubrique)
{
    if (!blocValide(bloc)) return -1;
    const ModeleCharge& m = modeleCharge();
    const QList<qint32>& refs = m.blocs[bloc].controles;
    for (qsizetype i = refs.size() - 1; i >= 0; --i) {
        const qint32 c = refs[i];
        if (c >= 0 && c < m.controles.size() && m.controles[c].rubrique == rubrique) return m.controles[c].parametre;
    }
    return -1;
}

// Records the state on the block and carries it to its controls of type above 200 by setting or
// clearing one option bit; their other options stay as they were. The change affects the loaded
// model, not the stored record.
void BlocSansValeurs(int bloc, int etatBloc)
{
    if (!blocValide(bloc)) return;
    ModeleCharge& m = modeleCharge();
    m.blocs[bloc].sansValeurs = etatBloc;
    for (qint32 c : m.blocs[bloc].controles) {
        if (c < 0 || c >= m.controles.size() || m.controles[c].type <= 200) continue;
        int& options = m.controles[c].options;
        options = etatBloc != 0 ? options | OptionValeurSupprimee : options & ~OptionValeurSupprimee;
    }
}

// Compares against the name in capitals, so the values of the table must be held in capitals to be
// found.
void LibereSourceEdition(const QString& nom)
{
    const QString cle = nom.toUpper();
    QHash<int, QString>& sources = modeleCharge().sourcesStatistiques;
    // No increment in the loop header: erase already returns the next entry, and advancing again
    // would skip one or pass the end.
    for (auto it = sources.begin(); it != sources.end();)
        it = it.value() == cle ? sources.erase(it) : std::next(it);
}

} // namespace print
