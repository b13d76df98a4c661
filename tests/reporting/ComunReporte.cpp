/*
 * Shared groundwork for the reporting tests: it writes report templates to disk, fills the
 * rejections table with known rows, and reads printed output back as text to be checked. The
 * fixture ties these together: its set-up puts the rows in a fresh test database and builds the
 * report slots over it, and a test then loads a listing into a slot. Text taken from a PDF comes
 * back as trimmed lines, which the order check walks from first to last. All rows are fixed, so
 * expected texts can be written out literally.
 */
#include "ComunReporte.h"
#include "ReportesDePrueba.h"

#include "db/Database.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace norvane::prueba {

QString escribirPlantilla(const QString &carpeta, const QString &nombre, const QByteArray &json)
{
    const QString ruta = QDir(carpeta).filePath(nombre + QStringLiteral(".nrp"));
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(json);
    // The local QFile closes as the function returns, which flushes the JSON before the caller
    // opens the path.
    return ruta;
}

QStringList lineasPdf(const QString &ruta)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The empty list doubles as a signal: a test can tell from it that there is no text to compare
    // and skip itself.
    if (programa.isEmpty())
        return {};
    QProcess p;
    // The final "-" sends the text to standard output instead of a file, and the forced UTF-8
    // matches the fromUtf8 decoding below.
    p.start(programa, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), ruta, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList out;
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        // Only the ends are trimmed; the runs of spaces that -layout puts between columns stay, so
        // patterns need " +" between cells.
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    }
    return out;
}

void insertarRechazosDePrueba(const Database &db)
{
    // Values are positional: they fill the last ten columns of Rpt_Rechazos in this order.
    const QStringList factura = {QStringLiteral("760010000101"), QStringLiteral("CLINICA DE OCCIDENTE"), QStringLiteral("NI"),
                                 QStringLiteral("890300513"),    QStringLiteral("FV-000123"),            QStringLiteral("15/03/2004"),
                                 QStringLiteral("01/03/2004"),   QStringLiteral("28/02/2004"),           QStringLiteral("EPS002"),
                                 QStringLiteral("SALUD TOTAL S.A. EPS")};
    QStringList otraFactura = factura;
    // The sixth character is the letter O, not a zero, which fits the invalid identification cause
    // given to this row below.
    otraFactura[3] = QStringLiteral("89030O513");
    otraFactura[4] = QStringLiteral("FV-000131");
    QStringList deOtro = factura;
    deOtro[1] = QStringLiteral("OTRO OPERADOR");
    const QStringList control = {QStringLiteral("760010000101"), QStringLiteral("31/03/2004"), QStringLiteral("AC000123"),
                                 QStringLiteral("150")};
    QStringList malNombre = control;
    malNombre[2] = QStringLiteral("XX000123");
    malNombre[3] = QStringLiteral("20");
    const QStringList generico = {QStringLiteral("FV-000123"), QStringLiteral("760010000101"), QStringLiteral("CC"),
                                  QStringLiteral("31234567"), QStringLiteral("15/03/2004")};
    struct Fila
    {
        const char *operador;
        int codigo;
        const char *causa;
        double linea;
        QStringList columnas;
    };
    QList<Fila> filas = {
        {"ADMIN", 2103165, "Fecha De Inicio mayor a la Fecha Final", 3, factura},
        {"ADMIN", 2103165, "Fecha De Facturación mayor a la Fecha Actual", 3, factura},
        {"ADMIN", 2103165, "Número de Identificación inválido", 12, otraFactura},
        {"OTRO", 2103165, "Fecha De Inicio mayor a la Fecha Actual", 4, deOtro},
        {"ADMIN", 2103168, "Código de consulta no existe", 2, generico},
        {"ADMIN", 2103160, "Fecha De Inicio mayor a la Fecha Actual", 5.01, control},
        {"ADMIN", 2103160, "Archivo AC000123.txt No se Encuentra", 5, control},
        {"ADMIN", 2103160, "Nombre de archivo inválido", 7, malNombre},
        {"OTRO", 2103160, "No han sido rechazados registros en el cargue", 0.01, {}},
    };
    for (int codigo : {2103166, 2103167, 2103169, 2103205, 2103206, 2103207, 2103208, 2103209})
        filas << Fila{"ADMIN", codigo, "Valor de la Edad debe ser mayor de 0.", 1, generico};
    for (const Fila &f : filas) {
        QVariantList v = {QString::fromLatin1(f.operador), f.codigo, QStringLiteral("00000"), 0, QString::fromUtf8(f.causa),
                          f.linea, QStringLiteral("RE")};
        // Pads short lists to ten values, so seven fixed values plus ten make the 17 placeholders.
        // For example, generico supplies five and the other five are null strings.
        for (int i = 0; i < 10; ++i)
            v << (i < f.columnas.size() ? f.columnas.at(i) : QString());
        db.ejecutar(QStringLiteral("INSERT INTO Rpt_Rechazos VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), v);
    }
}

::testing::AssertionResult enOrden(const QStringList &textos, const QStringList &esperados, bool patrones)
{
    qsizetype desde = 0;
    for (const QString &e : esperados) {
        const QRegularExpression re(patrones ? e : QRegularExpression::escape(e));
        qsizetype k = desde;
        // Plain texts must equal the whole entry, while a pattern may match anywhere inside it
        // unless it carries its own anchors.
        while (k < textos.size() && !(patrones ? re.match(textos.at(k)).hasMatch() : textos.at(k) == e))
            ++k;
        if (k >= textos.size())
            return ::testing::AssertionFailure() << "falta, en orden: " << e.toStdString() << "\n"
                                                 << textos.join(u'\n').toStdString();
        // Each text can satisfy only one expectation, so repeats must really occur: {a, b, a}
        // satisfies {a, a} through positions 0 and 2, but {b, b} fails after position 1.
        desde = k + 1;
    }
    return ::testing::AssertionSuccess();
}

// The base set-up runs first because the database and folder used below come from it.
void PruebaListados::SetUp()
{
    PruebaBD::SetUp();
    insertarRechazosDePrueba(db());
    control = ControlQueRecogeFallas(db(), base().carpeta(), fallas, &respuesta);
}

void PruebaListados::cargarListado(int ranura, const QString &codigo, const QString &plantilla, const QString &titulo)
{
    reporte::CargarReporteEnVisor(*control, ranura,
                                  QStringLiteral("{Rpt_Rechazos.Cod_Reporte} = ") + codigo
                                      + QStringLiteral(" And {Rpt_Rechazos.Cod_Usuario_Rpt} = 'ADMIN'"),
                                  QStringLiteral("Reportes\\") + plantilla, titulo, QString(),
                                  QStringLiteral("760010000101 CLINICA DE OCCIDENTE S.A."), QString(), QString(), QString(),
                                  QString());
    // A fixed print time keeps the printed date the same on every run; it is set after loading, on
    // the report now in that slot.
    control->reporte(ranura).setFechaImpresion(QDateTime(QDate(2004, 4, 2), QTime(9, 15)));
}

void guardarSalida(const QString &ruta, const QString &nombre)
{
    const QString carpeta = qEnvironmentVariable("NORVANE_SALIDA_PRUEBAS");
    if (carpeta.isEmpty())
        return;
    QDir().mkpath(carpeta);
    const QString destino = QDir(carpeta).filePath(nombre);
    // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(destino);
    QFile::copy(ruta, destino);
}

} // namespace norvane::prueba
