// Resource ids of zelvek3: dialogs, strings, controls and the wizard icon.
// Shared by the resource script and the code; every language carries every
// id below.
#ifndef ZELVEK3_RESOURCE_H
#define ZELVEK3_RESOURCE_H

// Icon group
#define IDI_WIZARD 2001

// Dialog templates
#define IDD_SEARCH_METHOD 3002
#define IDD_SELECT_PRINTER 3003
#define IDD_SPECIFY_ADDRESS 3004
#define IDD_SEARCH_DETAILS 3101
#define IDD_SEARCHING 3102
#define IDD_GETTING_INFO 3103

// Strings (two string table blocks: 4000-4015 and 4096-4111)
#define IDS_WARNING 4001
#define IDS_ERROR 4002
#define IDS_INTERNAL_ERROR 4003
#define IDS_NO_MEMORY 4004
#define IDS_NO_NETWORK 4005
#define IDS_USE_BROWSER 4006
#define IDS_SELECTED_UNREACHABLE 4101
#define IDS_ADDRESS_UNREACHABLE 4102
#define IDS_PRINTER_NOT_FOUND 4103
#define IDS_BAD_ADDRESS 4104
#define IDS_SELECT_FROM_LIST 4105
#define IDS_BAD_COMMUNITY 4106

// Controls of the wizard pages and dialogs
#define IDC_TITLE 2103
#define IDC_SUBTITLE 2104
#define IDC_DESCRIPTION 2105
#define IDC_FOUND_LABEL 2106
#define IDC_ADDRESS_EXAMPLE 2107
#define IDC_SEARCH_DETAILS 3201
#define IDC_BROADCAST 3202
#define IDC_SPECIFY_ADDRESS 3203
#define IDC_TCPIP 3204
#define IDC_IPX 3205
#define IDC_SPECIFY_BROADCAST 3206
#define IDC_OCTET1 3301
#define IDC_OCTET2 3302
#define IDC_OCTET3 3303
#define IDC_OCTET4 3304
#define IDC_IPX_NETWORK 3305
#define IDC_IPX_NODE 3306
#define IDC_COMMUNITY_HINT 3307
#define IDC_COMMUNITY_LABEL 3308
#define IDC_COMMUNITY 3309
#define IDC_ADDRESS 3350
#define IDC_GET_INFO_NOW 3355
#define IDC_PRINTER_LIST 3401

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#endif
