/*
 * Holds the main window's menu bar as a flat table and hands it out as a list of EntradaMenu. Rows
 * point to their parent by name, so a reader can build the tree in one pass as long as parents
 * come before children. arbolMenus converts the table once, and later calls share that list. The
 * names are also the keys by which the operator's rights show or hide entries, so renaming a row
 * means renaming it there too.
 */
#include "app/MenuPrincipal.h"

namespace norvane {

namespace {

// A row made only of literals and plain values, so the table needs no QString until arbolMenus
// converts it. The fields stand in the same order as those of EntradaMenu.
struct Fila
{
    // Has to be unique and is compared with its case, and the table mixes prefixes such as Mnu and
    // mnu, so copy a name exactly. Separators have names as well, because grants refer to some of
    // them, such as Linea00.
    const char *nombre;
    // Empty for separators. The letter after & is the keyboard accelerator, so two entries of one
    // menu are best given different letters.
    const char *titulo;
    // Name of an earlier row, or empty for a menu of the bar. Nothing here checks that the name
    // exists.
    const char *padre;
    TipoEntrada tipo;
    // Describes this row alone, not its ancestors: MnuArcImpCot is true although its parent
    // MnuArcImpEPS is false. To bring back such a branch, the parent's flag is the one to change.
    bool visible;
    // An empty string stands for no shortcut; the individual load commands are the ones that have
    // one.
    const char *atajo;
};

// One-letter aliases keep each row of the table on a single line.
constexpr TipoEntrada M = TipoEntrada::Menu;
constexpr TipoEntrada C = TipoEntrada::Comando;
constexpr TipoEntrada S = TipoEntrada::Separador;

// The load, reception, contract, report and export commands are connected by
// the windows they open; this table only builds the tree.
const Fila kFilas[] = {
    {"MnuArchivo", "&Archivo", "", M, true, ""},
    {"MnuArcOperador", "&Salida/Ingreso de Operador", "MnuArchivo", C, true, ""},
    {"MnuArcClave", "Cambio de &Clave", "MnuArchivo", C, true, ""},
    {"Linea00", "", "MnuArchivo", S, true, ""},
    {"MnuArcImportar", "I&mportar", "MnuArchivo", M, true, ""},
    {"MnuArcImpEPS", "Afiliaciones EPS", "MnuArcImportar", M, false, ""},
    {"MnuArcImpCot", "Cotizantes", "MnuArcImpEPS", C, true, ""},
    {"MnuArcImpBen", "Beneficiarios/Adicional", "MnuArcImpEPS", C, true, ""},
    {"MnuArcImpActEPS", "Actualización EPS", "MnuArcImportar", C, false, ""},
    {"MnuArcImpNov", "Novedades EPS", "MnuArcImportar", C, false, ""},
    {"MnuArcRipsGeneral", "RIPS - G&eneral", "MnuArcImportar", M, true, ""},
    {"MnuArcConsolidadoGen", "Cargue General Consolidado", "MnuArcRipsGeneral", M, true, ""},
    {"MnuArcConsolidado_0", "Cargue General Consolidado", "MnuArcConsolidadoGen", C, true, ""},
    {"MnuArcConsolidado_1", "Cargue General Consolidado - Con Remision", "MnuArcConsolidadoGen", C, true, ""},
    {"MnuArcIndividual", "Cargue General Individual", "MnuArcRipsGeneral", C, true, "Ctrl+G"},
    {"MnuArcMasivo", "Cargue General Masivo", "MnuArcRipsGeneral", C, true, ""},
    {"MnuArcRipsContratado", "RIPS - C&ontratado", "MnuArcImportar", M, true, ""},
    {"MnuArcRipsContrato", "RIPS Por &Contrato", "MnuArcRipsContratado", M, true, ""},
    {"MnuArcIndividualCont", "Cargue Contratado Individual", "MnuArcRipsContrato", C, true, "Ctrl+C"},
    {"MnuArcMasivoCont", "Cargue Contratado Masivo", "MnuArcRipsContrato", C, true, ""},
    {"MnuArcRipsUrgencia", "RIPS Por &Urgencias", "MnuArcRipsContratado", M, true, ""},
    {"MnuArcIndividualUrg", "Cargue Urgencias Individual", "MnuArcRipsUrgencia", C, true, "Ctrl+U"},
    {"MnuArcMasivoUrg", "Cargue Urgencias Masivo", "MnuArcRipsUrgencia", C, true, ""},
    {"MnuArcMasivoContSinFact", "RIPS - Remisiones iguales, distintas IPS", "MnuArcImportar", C, true, ""},
    {"Linea02", "", "MnuArcImportar", S, true, ""},
    {"MnuAMmExp", "&Exportar", "MnuArchivo", M, true, ""},
    {"MnuArcExpRIPS", "&Consolidado RIPS MinSalud", "MnuAMmExp", C, true, ""},
    {"mnuArcExpNot", "Notificación Obligatoria", "MnuAMmExp", C, false, ""},
    {"mnuArcExpPyP", "Promoción y Prevención", "MnuAMmExp", C, false, ""},
    {"Linea03", "", "MnuArchivo", S, true, ""},
    {"MnuArcSalir", "&Salir", "MnuArchivo", C, true, ""},
    {"Linea031", "", "MnuArchivo", S, true, ""},

    {"mnuAdmin", "A&dministración", "", M, true, ""},
    {"mnuAdmRec", "Recepción de Rips", "mnuAdmin", C, true, ""},
    {"mnuAdmDev", "Certificado Cargue", "mnuAdmin", C, true, ""},
    {"mnuAdmMov", "Control de Recepciones", "mnuAdmin", M, true, ""},
    {"mnuAdmMov1", "Rips Generales", "mnuAdmMov", C, true, ""},
    {"mnuAdmMov2", "Rips de Contratos", "mnuAdmMov", C, true, ""},
    {"mnuLinea3", "", "mnuAdmin", S, true, ""},

    {"mnuContrat", "&Contratación", "", M, true, ""},
    {"mnuContIPS", "Instituciones Prestadoras", "mnuContrat", C, true, ""},
    {"mnuContInterv", "Interventores", "mnuContrat", C, true, ""},
    {"mnuContPrestacion", "Prestación de Servicios", "mnuContrat", C, true, ""},
    {"mnuContPort", "Portafolio de Servicios", "mnuContrat", C, true, ""},
    {"mnuLinea", "", "mnuContrat", S, true, ""},
    {"mnuContAfil", "Afiliaciones", "mnuContrat", C, false, ""},
    {"mnulinea2", "", "mnuContrat", S, false, ""},
    {"mnuContAlarma", "Detección de Alarmas (Ac. 217)", "mnuContrat", C, false, ""},
    {"mnuContCopag", "Cuotas Moderadoras y Copagos", "mnuContrat", M, false, ""},
    {"mnuReporteCuotasM", "&Cuotas Moderadoras", "mnuContCopag", C, true, ""},
    {"mnuReporteCopago", "&Copago", "mnuContCopag", C, true, ""},

    {"mnuHerramientas", "&Herramientas", "", M, true, ""},
    {"mnuHerValida", "Validar Rips sin Almacenar", "mnuHerramientas", C, true, ""},
    {"mnuDetalle", "Consulta detallada de Rips por Usuario", "mnuHerramientas", C, true, ""},
    {"mnuLinea4", "", "mnuHerramientas", S, true, ""},

    {"mnuPublica", "Salud &Pública", "", M, false, ""},
    {"mnuPubProg", "Matriz de Programación", "mnuPublica", C, true, ""},
    {"mnuPubInd", "Indicadores de Calidad", "mnuPublica", C, true, ""},
    {"mnuLinea1", "", "mnuPublica", S, true, ""},
    {"mnuPubProt", "Promoción y Prevención", "mnuPublica", C, true, ""},

    {"mnuReportes", "&Reportes", "", M, true, ""},
    {"mnuRepGeneral", "&Reportes Control Vinculados", "mnuReportes", C, true, ""},
    {"mnuRepStatRips", "&Estadístico de Archivos Rips", "mnuReportes", C, true, ""},
    {"mnuRepSaludPub", "&Salud Pública", "mnuReportes", C, true, ""},
    {"mnuLinea5", "", "mnuReportes", S, true, ""},
    {"mnuReportePyP", "&Promoción y Prevención", "mnuReportes", C, false, ""},

    {"About", "Acerca De", "", M, true, ""},
    {"mnuAbNRV", "Acerca De Norvane", "About", C, true, ""},
    {"Linea032", "", "About", S, true, ""},
};

} // namespace

// Returns a reference to one shared list that lives until the program ends, so callers may keep it
// without copying.
const QList<EntradaMenu> &arbolMenus()
{
    // The lambda runs on the first call only, and C++ guarantees that this initialisation happens
    // once even if several threads arrive together.
    static const QList<EntradaMenu> arbol = [] {
        QList<EntradaMenu> l;
        // Table order is kept, and it is meaningful: it gives both the order on screen and the
        // parent-before-child rule.
        for (const Fila &f : kFilas) {
            // Filled by position. Name, caption and parent are all strings, so swapping two of
            // them would still compile and quietly break the tree. Captions need the UTF-8 reading
            // for their accents, as in "A&dministración".
            l << EntradaMenu{QString::fromUtf8(f.nombre),
                             QString::fromUtf8(f.titulo),
                             QString::fromUtf8(f.padre),
                             f.tipo,
                             f.visible,
                             QString::fromUtf8(f.atajo)};
        }
        return l;
    }();
    return arbol;
}

// Builds the name that elements of an array carry in the table: array MnuArcConsolidado with index
// 0 gives MnuArcConsolidado_0, the row under MnuArcConsolidadoGen. The result is not looked up, so
// an index without a row still yields a name.
QString nombreElemento(const QString &arreglo, int indice)
{
    return arreglo + u'_' + QString::number(indice);
}

} // namespace norvane
