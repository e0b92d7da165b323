#pragma once
// Our own definitions of the constants the module hands to its host. The
// values are this interface's, chosen here; a host implements them as given.

#include <cstdint>

#include "module/host/HostTypes.h"

// Message box styles (MessageBox).
inline constexpr uint16_t MB_OK = 0x0000;
inline constexpr uint16_t MB_ICONHAND = 0x0010;
inline constexpr uint16_t MB_ICONEXCLAMATION = 0x0030;
/// A box with either icon shown during an export tells the user the run did
/// not complete; a host reports such a run as failed.
inline constexpr uint16_t MB_ICONMASK = 0x00F0;
inline constexpr uint16_t MB_SYSTEMMODAL = 0x1000;

// File styles (OpenFile).
inline constexpr uint16_t OF_READWRITE = 0x0002;
inline constexpr uint16_t OF_DELETE = 0x0200;
inline constexpr uint16_t OF_CREATE = 0x1000;

// Window messages sent to a dialog procedure.
inline constexpr uint16_t WM_DESTROY = 0x0002;
inline constexpr uint16_t WM_CLOSE = 0x0010;
inline constexpr uint16_t WM_INITDIALOG = 0x0110;
/// wParam: the control id; lParam: the notification code (0 for a click).
inline constexpr uint16_t WM_COMMAND = 0x0111;

// Control notifications (lParam of WM_COMMAND).
inline constexpr intptr_t BN_CLICKED = 0x0000;
inline constexpr intptr_t EN_CHANGE = 0x0300;

// Control messages (SendDlgItemMessage).
/// lParam: address of a NUL-terminated item text; result: the item's index.
inline constexpr uint16_t CB_ADDSTRING = 0x0143;
/// wParam: the most characters the edit accepts.
inline constexpr uint16_t EM_LIMITTEXT = 0x00C5;

// Window and control styles of dialog resources.
inline constexpr uint32_t WS_POPUP = 0x80000000u;
inline constexpr uint32_t WS_CHILD = 0x40000000u;
inline constexpr uint32_t WS_VISIBLE = 0x10000000u;
inline constexpr uint32_t WS_CAPTION = 0x00C00000u;
inline constexpr uint32_t WS_BORDER = 0x00800000u;
inline constexpr uint32_t WS_VSCROLL = 0x00200000u;
inline constexpr uint32_t WS_SYSMENU = 0x00080000u;
inline constexpr uint32_t WS_GROUP = 0x00020000u;
inline constexpr uint32_t WS_TABSTOP = 0x00010000u;
inline constexpr uint32_t DS_SETFONT = 0x00000040u;
inline constexpr uint32_t DS_MODALFRAME = 0x00000080u;
inline constexpr uint32_t SS_LEFT = 0x00000000u;
inline constexpr uint32_t BS_PUSHBUTTON = 0x00000000u;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 0x00000001u;
inline constexpr uint32_t BS_AUTOCHECKBOX = 0x00000003u;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x00000080u;
inline constexpr uint32_t CBS_DROPDOWNLIST = 0x00000003u;

// Four-character codes.
inline constexpr uint32_t kCodeEDLE = FourCharCode("EDLE");  // EDL file type
inline constexpr uint32_t kCodeWIPS = FourCharCode("WIPS");  // wipe-code table
inline constexpr uint32_t kCodeHIDE = FourCharCode("HIDE");  // saved records
inline constexpr uint32_t kCodeEDLG = FourCharCode("EDLG");  // our saved record type
inline constexpr uint32_t kCodeTEXT = FourCharCode("TEXT");  // menu-name resource

// SavedRecordIO selectors.
inline constexpr int32_t kSavedRecordRead = 114;
inline constexpr int32_t kSavedRecordWrite = 113;

/// Request selector of the wipe-code table (ReadHostTable).
inline constexpr int32_t kWipeTableSelector = 18300;

/// Help context the module hands to the host's dialogs.
inline constexpr int16_t kHostDialogContext = 1218;

/// ResizeBlock and friends: LastMemoryError is 0 after success.
inline constexpr int16_t kNoMemoryError = 0;
