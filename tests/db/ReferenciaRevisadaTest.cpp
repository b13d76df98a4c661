// The revised public lists: the medicine codes, the identification types of
// later rules and the WHO 298 groups, on a new database and on one seeded
// from the earlier lists.

#include "db/Migraciones.h"
#include "db/SqlQuery.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// The order matters: estado() adds one name per code in this order, and the update test compares
// them by position.
const QStringList kTiposPosteriores{QStringLiteral("CD"), QStringLiteral("SC"), QStringLiteral("PE"),
                                    QStringLiteral("CN"), QStringLiteral("PT"), QStringLiteral("DE"),
                                    QStringLiteral("SI")};

// Keeps the base fixture's default for seeds, so each test starts with the reference lists already
// loaded. The tests read through the helpers below, and age or alter rows by hand before running
// the revision step again.
class ReferenciaRevisada : public PruebaBD
{
protected:
    // Gives "<null>" for a NULL column and also when no row matches, so neither can be mistaken
    // for a stored empty text.
    QString texto(const char *sql, const QVariantList &valores = {})
    {
        const QVariant v = db().escalar(QString::fromLatin1(sql), valores);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    QString grupoDe(const char *dx)
    {
        return texto("SELECT Grupo183 FROM Diagnostico WHERE Cod_Dx = ?", {QString::fromLatin1(dx)});
    }
    QString nombreGrupo(int g) { return texto("SELECT Descripcion FROM Dx298Grupos WHERE Cod298 = ?", {g}); }
    QString medicamento(const char *cod)
    {
        return texto("SELECT Nombre_Medicamento FROM Medicamento WHERE Cod_Medicamento = ?",
                     {QString::fromLatin1(cod)});
    }
    int cuenta(const char *sql) { return db().escalar(QString::fromLatin1(sql)).toInt(); }
    void ejecutar(const char *sql, const QVariantList &valores = {})
    {
        db().ejecutar(QString::fromUtf8(sql), valores, "datos de prueba");
    }

    // The step of the revised lists, applied (again) to this database.
    ResultadoMigracion aplicarRevision()
    {
        // The step is taken from the system's own list by its id, so the test runs the real
        // migration and not a copy of it.
        QList<Migracion> paso;
        for (const Migracion &m : migracionesDelSistema())
            if (m.id == QLatin1String("0050_referencia_revisada"))
                paso << m;
        // An EXPECT because ASSERT macros only compile in functions returning void; value(0) below
        // then yields a default Migracion instead of reading past an empty list.
        EXPECT_EQ(paso.size(), 1);
        // The step is already recorded on a seeded database. Without removing that record
        // ActualizarEsquema would take it as applied and do nothing.
        db().ejecutar(QStringLiteral("DELETE FROM Version_Esquema WHERE Id = ?"), {paso.value(0).id});
        return ActualizarEsquema(db(), paso);
    }
};

TEST_P(ReferenciaRevisada, BaseNuevaTraeLasListasRevisadas)
{
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Medicamento"), 36449);
    // An expired code of the second source, a current one of the third.
    EXPECT_EQ(medicamento("7019-1"), QStringLiteral("CLORMICIN250 MG | CAJA POR 10 TABLETAS"));
    EXPECT_EQ(medicamento("33496-3"), QStringLiteral("AMOXICILINA CAPSULAS 500 MG 500 mg (CAPSULA DURA)"));

    for (const QString &t : kTiposPosteriores)
        EXPECT_EQ(texto("SELECT COUNT(*) FROM Tipo_Documento WHERE Cod_Tipo_Documento = ?", {t}),
                  QStringLiteral("1"))
            << t.toStdString();
    EXPECT_EQ(texto("SELECT Nombre_Tipo_Documento FROM Tipo_Documento WHERE Cod_Tipo_Documento = 'PE'"),
              QStringLiteral("Permiso especial de permanencia"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Tipo_Documento"), 16);

    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Dx298Grupos"), 298);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Dx298Grupos WHERE Cod298 = 901"), 0);
    EXPECT_EQ(nombreGrupo(163), QStringLiteral("Hemorroides"));
    EXPECT_EQ(nombreGrupo(1), QStringLiteral("Cólera"));
    // No group may still carry a placeholder name such as 'Grupo 032 (A92-A94; A96-A99)'.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Dx298Grupos WHERE SUBSTR(Descripcion, 1, 6) = 'Grupo '"), 0);
    // Diagnoses with the group each must have. Neighbouring codes can part ways: C810 belongs to
    // 85 but C823 to 86. U071 has no group, so its column stays NULL.
    const struct
    {
        const char *dx, *grupo;
    } grupos[] = {{"I840", "163"}, {"I849", "163"}, {"K649", "192"}, {"C823", "86"},    {"C829", "86"},
                  {"C810", "85"},  {"A90X", "32"},  {"T310", "283"}, {"R650", "270"},   {"Z500", "297"},
                  {"O842", "242"}, {"O93X", "244"}, {"J189", "169"}, {"U071", "<null>"}};
    for (const auto &g : grupos)
        EXPECT_EQ(grupoDe(g.dx), QString::fromLatin1(g.grupo)) << g.dx;
}

// A database seeded from the earlier lists, where the office changed a few
// rows: the step brings what is missing and corrects what still holds the
// earlier value, keeps what the office changed, and a second run changes
// nothing.
TEST_P(ReferenciaRevisada, ActualizacionRespetaLoQueLaOficinaCambio)
{
    // What the earlier lists left.
    ejecutar("DELETE FROM Medicamento WHERE Cod_Medicamento IN ('7019-1', '33496-3', '17145-2')");
    // Also clears 'PE', which lets the office's own 'PE' row be inserted further down.
    ejecutar(
        "DELETE FROM Tipo_Documento WHERE Cod_Tipo_Documento IN ('CD', 'SC', 'PE', 'CN', 'PT', 'DE', 'SI')");
    ejecutar("DELETE FROM Dx298Grupos WHERE Cod298 = 163");
    // A group outside the list that no diagnosis uses; the step is expected to remove it.
    ejecutar("INSERT INTO Dx298Grupos (Cod298, Descripcion) VALUES (901, 'Grupo 901 ()')");
    // Only the first entry spells out std::pair: the element type is deduced from it and the
    // others convert to it.
    for (const auto &[g, nombre] :
         {std::pair{1, "Colera"},
          {5, "Otras gastroenteritis y colitis de origen infeccioso y no especificado"},
          {32, "Grupo 032 (A92-A94; A96-A99)"},
          {288, "Grupo 288 (T79-T88)"}})
        ejecutar("UPDATE Dx298Grupos SET Descripcion = ? WHERE Cod298 = ?", {QString::fromUtf8(nombre), g});
    // 85 is the earlier group of this code. The step has to recognise it as such and move it to
    // 86, unlike the office's own values set below.
    ejecutar("UPDATE Diagnostico SET Grupo183 = 85 WHERE Cod_Dx = 'C823'");
    // Diagnoses without a group, which the step fills in. T310 is given an office value
    // afterwards, so it ends up testing the opposite case.
    ejecutar(
        "UPDATE Diagnostico SET Grupo183 = NULL WHERE Cod_Dx IN ('I840', 'I849', 'A90X', 'O842', 'T310')");
    // What the office changed.
    ejecutar("INSERT INTO Medicamento (Cod_Medicamento, Nombre_Medicamento) VALUES ('17145-2', 'NAPROXENO "
             "PROPIO')");
    ejecutar(
        "INSERT INTO Tipo_Documento (Cod_Tipo_Documento, Nombre_Tipo_Documento) VALUES ('PE', 'PEP propio')");
    // Must come after the loop above, which gives group 32 its earlier name; in the other order
    // the office's name would be lost before the step ran.
    ejecutar("UPDATE Dx298Grupos SET Descripcion = 'Dengue (oficina)' WHERE Cod298 = 32");
    ejecutar("UPDATE Diagnostico SET Grupo183 = 2 WHERE Cod_Dx = 'T310'");
    // The list says 169 for J189. 170 is neither that nor empty, so it counts as the office's
    // choice and must survive.
    ejecutar("UPDATE Diagnostico SET Grupo183 = 170 WHERE Cod_Dx = 'J189'");

    // Takes a snapshot as one flat list: medicines at 0 to 2, identification types at 3 to 9,
    // groups at 10 to 15 and diagnoses from 16 on. The mid() calls below depend on these
    // positions, so adding a code here shifts them.
    const auto estado = [&]() {
        QStringList l;
        for (const char *m : {"7019-1", "33496-3", "17145-2"})
            l << medicamento(m);
        for (const QString &t : kTiposPosteriores)
            l << texto("SELECT Nombre_Tipo_Documento FROM Tipo_Documento WHERE Cod_Tipo_Documento = ?", {t});
        for (int g : {1, 5, 32, 163, 288, 901})
            l << nombreGrupo(g);
        for (const char *dx : {"C823", "I840", "I849", "A90X", "O842", "T310", "J189"})
            l << grupoDe(dx);
        return l;
    };
    const ResultadoMigracion r = aplicarRevision();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QStringList despues = estado();
    EXPECT_EQ(despues.mid(0, 3),
              (QStringList{QStringLiteral("CLORMICIN250 MG | CAJA POR 10 TABLETAS"),
                           QStringLiteral("AMOXICILINA CAPSULAS 500 MG 500 mg (CAPSULA DURA)"),
                           QStringLiteral("NAPROXENO PROPIO")}));
    // Six types come from the list; the third, 'PE', keeps the office's name.
    EXPECT_EQ(
        despues.mid(3, 7),
        (QStringList{QStringLiteral("Carné diplomático"), QStringLiteral("Salvoconducto de permanencia"),
                     QStringLiteral("PEP propio"), QStringLiteral("Certificado de nacido vivo"),
                     QStringLiteral("Permiso por protección temporal"),
                     QStringLiteral("Documento de identificación extranjero"),
                     QStringLiteral("Sin identificación")}));
    // Groups 1, 5 and 288 held earlier names and are corrected, 32 keeps the office's, 163 is
    // back, and the unused 901 is gone. The name of 288 is expected to end mid-word, at 125
    // characters.
    EXPECT_EQ(despues.mid(10, 6),
              (QStringList{
                  QStringLiteral("Cólera"),
                  QStringLiteral("Diarrea y gastroenteritis de presunto origen infeccioso"),
                  QStringLiteral("Dengue (oficina)"), QStringLiteral("Hemorroides"),
                  QStringLiteral(
                      "Ciertas complicaciones precoces de los traumatismos y complicaciones de la atención "
                      "médica y quirúrgica no clasificadas en ot"),
                  QStringLiteral("<null>")}));
    // C823 goes from 85 to 86 and the empty ones take 163, 163, 32 and 242, while T310 and J189
    // keep the office's 2 and 170.
    EXPECT_EQ(
        despues.mid(16),
        (QStringList{QStringLiteral("86"), QStringLiteral("163"), QStringLiteral("163"), QStringLiteral("32"),
                     QStringLiteral("242"), QStringLiteral("2"), QStringLiteral("170")}));
    // Same total as a new database: the two missing medicines came in, and the office's '17145-2'
    // was not added a second time.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Medicamento"), 36449);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Dx298Grupos"), 298);

    // The second run starts from data already corrected, so the whole snapshot must come out
    // equal, office values included.
    ASSERT_TRUE(aplicarRevision().ok);
    EXPECT_EQ(estado(), despues);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Medicamento"), 36449);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Tipo_Documento"), 16);
}

// A group outside the list stays while an office files diagnoses under it.
TEST_P(ReferenciaRevisada, GrupoAjenoEnUsoSeQueda)
{
    ejecutar("INSERT INTO Dx298Grupos (Cod298, Descripcion) VALUES (901, 'Grupo 901 ()')");
    // U071 has no group in the list, so 901 is a choice of the office; this reference is what
    // keeps the group from being removed as in the test above.
    ejecutar("UPDATE Diagnostico SET Grupo183 = 901 WHERE Cod_Dx = 'U071'");
    ASSERT_TRUE(aplicarRevision().ok);
    EXPECT_EQ(nombreGrupo(901), QStringLiteral("Grupo 901 ()"));
    EXPECT_EQ(grupoDe("U071"), QStringLiteral("901"));
}

NORVANE_EN_AMBOS_MOTORES(ReferenciaRevisada);

} // namespace
