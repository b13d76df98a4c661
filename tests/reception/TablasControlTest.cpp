/*
 * Checks how one line of a submitted file is copied into the control table of its type, and how
 * the rows of one remission are cleared before a new run. A writer is bound to a connection and a
 * remission key; it receives the file type and the raw line, and answers whether it copied
 * anything. The tests then read the tables back as text, with the fields of a row joined by a bar
 * and the remission key in front.
 */
#include "reception/TablasControl.h"

#include "DatosRecepcion.h"

#include <gtest/gtest.h>

using namespace norvane;

namespace {

class TablasControl : public prueba::PruebaBD
{
protected:
    bool conSemillas() const override { return false; }
};

const QString kClave = QStringLiteral("123450000101000123");

} // namespace

// Each file type goes to its table with the fields of its map; names keep
// the blank of an empty second name; apostrophes are copied; amounts that
// are not numbers become 0 instead of losing the line; a short line leaves
// its missing fields empty.
TEST_P(TablasControl, CadaTipoASuTabla)
{
    struct Caso
    {
        const char *tipo;
        const char *linea;
        const char *tabla;
        const char *fila; // after the key
    };
    // The total is read from a fixed position. The first AT line has ten fields and its total
    // would be the eleventh, so 0 is stored; with one more field, 700 is. For US the empty second
    // name still takes its separator, which gives the two blanks in JUAN  PEREZ GOMEZ. The blanks
    // around the institution in the first AM line are removed, and 8500.5 is read back as 8500.50.
    const Caso casos[] = {
        {"AF", "123450000101,HOSPITAL A,NI,800123456,F001,15/03/2010,01/03/2010,31/03/2010,EPS001,EPS UNO,C01,PB1,,1000,0,500,8500.5",
         "Rpt_RipsControl_Servicios_Facturados", "123450000101|F001|8500.50"},
        {"AF", "123450000101,HOSPITAL A,NI,800123456,F009,15/03/2010,,,,,,,,,,,8500-", "Rpt_RipsControl_Servicios_Facturados",
         "123450000101|F009|0"},
        {"US", "CC,1001,EPS001,1,PEREZ,GOMEZ,JUAN,,35,1,M,12,345,U", "Rpt_RipsControl_Usuario", "CC|1001|JUAN  PEREZ GOMEZ"},
        {"US", "CC,1002,EPS001,1,O'NEILL,RUIZ,ANA,MARIA,40,1,F,12,345,U", "Rpt_RipsControl_Usuario",
         "CC|1002|ANA MARIA O'NEILL RUIZ"},
        {"AP", "F002,123450000101,CC,1002,16/03/2010,,902210,1,1,,,,,,25000", "Rpt_RipsControl_Procedimiento",
         "123450000101|F002|CC|1002|25000"},
        {"AP", "F002,123450000101,CC,1002,16/03/2010,,902211,1,1,,,,,,ABC", "Rpt_RipsControl_Procedimiento",
         "123450000101|F002|CC|1002|0"},
        {"AC", "F001,123450000101,CC,1001,15/03/2010,,890201,10,13,J00X,,,,1,15000,0,", "Rpt_RipsControl_Consulta",
         "123450000101|F001|CC|1001|0"},
        {"AM", "F003, 123450000101 ,TI,77,A1,1,T,C,N,10MG,UN,2,1500,3000", "Rpt_RipsControl_Medicamentos",
         "123450000101|F003|TI|77|3000"},
        {"AM", "F003,123450000101,TI,77,A1,1,T,C,N,10MG,UN,2,1500,N/A", "Rpt_RipsControl_Medicamentos",
         "123450000101|F003|TI|77|0"},
        {"AT", "F004,123450000101,RC,88,,1,S01,TRASLADO,1,700", "Rpt_RipsControl_Otros_Servicios",
         "123450000101|F004|RC|88|0"},
        {"AT", "F004,123450000101,RC,88,,1,S01,TRASLADO,1,700,700", "Rpt_RipsControl_Otros_Servicios",
         "123450000101|F004|RC|88|700"},
        {"AP", "F005,123450000101", "Rpt_RipsControl_Procedimiento", "123450000101|F005|||0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linea);
        // Several cases share a table, so it is emptied first; the check for exactly one row
        // depends on it.
        db().ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(c.tabla));
        EscritorTablasControl e(db(), kClave);
        ASSERT_TRUE(e.InsertaValoresControl(QLatin1String(c.tipo), QLatin1String(c.linea)));
        // The columns come in the order of the table, so a change of that order would change the
        // expected text.
        const QStringList f = prueba::filas(db(), QStringLiteral("SELECT * FROM ") + QLatin1String(c.tabla));
        ASSERT_EQ(f.size(), 1);
        EXPECT_EQ(f.first(), kClave + u'|' + QLatin1String(c.fila));
    }
}

// Lower-case types and the types the letter does not read copy nothing.
TEST_P(TablasControl, OtrosTiposNoCopian)
{
    EscritorTablasControl e(db(), kClave);
    // The line has 17 fields, as many as a full AF line, so a refusal comes from the type and not
    // from missing data.
    for (const char *tipo : {"af", "Ap", "AD", "AU", "AH", "AN", "CT", ""})
        EXPECT_FALSE(e.InsertaValoresControl(QLatin1String(tipo), QStringLiteral("F001,123450000101,CC,1,x,x,x,x,x,x,x,x,x,x,5,5,5")))
            << tipo;
    // A false answer is not enough: the tables must also have stayed empty.
    for (const char *t : {"Servicios_Facturados", "Usuario", "Procedimiento", "Consulta", "Medicamentos",
                          "Otros_Servicios"})
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_RipsControl_") + QLatin1String(t)).toInt(), 0)
            << t;
}

// A second run over the same remission replaces its rows and leaves the
// rows of other remissions alone.
TEST_P(TablasControl, UnaNuevaCorridaReemplazaSoloSuRemision)
{
    const QString otra = QStringLiteral("543210000101000777");
    prueba::insertarTrabajoRecepcion(db(), otra);
    prueba::insertarTrabajoRecepcion(db(), kClave);
    EscritorTablasControl e(db(), kClave);
    // Removes the rows of kClave only. Without it the second insert would leave kClave with twice
    // the rows of the other remission; if it removed too much, the other remission would count 0.
    e.IniciaTablasConsolidado();
    prueba::insertarTrabajoRecepcion(db(), kClave);
    for (const char *t : {"Servicios_Facturados", "Usuario", "Procedimiento", "Consulta"}) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM Rpt_RipsControl_") + QLatin1String(t) +
                            QStringLiteral(" WHERE Remision = ?");
        EXPECT_EQ(db().escalar(sql, {kClave}).toInt(), db().escalar(sql, {otra}).toInt()) << t;
    }
    // A fixed number beside the comparison above, so that two empty tables cannot pass as equal.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_RipsControl_Usuario WHERE Remision = ?"), {kClave})
                  .toInt(),
              2);
}

NORVANE_EN_AMBOS_MOTORES(TablasControl);
