// Resource ids of the Page Setup dialog with its poster layout. The other
// controls of its template are the system page-setup dialog's own.
#pragma once

#define IDD_POSTER_PAGE_SETUP 2039
#define IDC_POSTER_AREA 28912
#define IDC_POSTER_COLUMNS 28913
#define IDC_POSTER_COLUMNS_SPIN 28914
#define IDC_POSTER_ROWS 28915
#define IDC_POSTER_ROWS_SPIN 28916
