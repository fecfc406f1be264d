// The diagram's editing operations on property values, names and texts.
#include "document/DiagramModel.h"

void CDiagramModel::SetComponentsProperty(CComponentList*, const CProperty*, int) {}
void CDiagramModel::SetComponentName(CComponent*, LPCSTR) {}
void CDiagramModel::SetTextOfAllTexts(CComponentList*, LPCSTR) {}
void CDiagramModel::SetLineColor(CComponentList*, COLORREF) {}
void CDiagramModel::SetLineWidth(CComponentList*, int) {}
void CDiagramModel::SetLineStyle(CComponentList*, int) {}
void CDiagramModel::SetFillColor(CComponentList*, COLORREF) {}
void CDiagramModel::SetFillStyle(CComponentList*, int) {}
void CDiagramModel::SetFillHatch(CComponentList*, int) {}
void CDiagramModel::SetFillImage(CComponentList*, IFillPicture*) {}
void CDiagramModel::SetFontName(CComponentList*, LPCSTR) {}
void CDiagramModel::SetFontSize(CComponentList*, int) {}
void CDiagramModel::SetFontColor(CComponentList*, COLORREF) {}
void CDiagramModel::SetFontWeight(CComponentList*, int) {}
void CDiagramModel::SetFontItalic(CComponentList*, BOOL) {}
void CDiagramModel::SetFontUnderline(CComponentList*, BOOL) {}
void CDiagramModel::SetFontStrikeout(CComponentList*, BOOL) {}
