#pragma once

/* What the frame runner and the Cartlink data thread share in the machine: the request hand-shake,
 * the link state, the accessory's handle, status and the cartridge's header, the transfer in hand,
 * the mapper registers as last set, the RAM-test signature and the page write's buffers. */

#include "port/cartlink/Cartlink.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The mapper's ROM bank while it is unknown, or while a bank switch is half done. */
#define LUMO_LINK_BANK_UNKNOWN 0xFFFFu
#define LUMO_LINK_BANK_UPPER_SET 0xFFFEu
#define LUMO_LINK_BANK_LOWER_SET 0xFFFDu
#define LUMO_LINK_RAM_BANK_UNKNOWN 0xFFu

/* Accessory status bits. */
#define LUMO_LINK_STATUS_POWERED 0x01u
#define LUMO_LINK_STATUS_CARTRIDGE 0x08u
/* Bits 7..6 read 10 while the accessory is in working order. */
#define LUMO_LINK_STATUS_ORDER_MASK 0xC0u
#define LUMO_LINK_STATUS_IN_ORDER 0x80u

#define LUMO_LINK_SIGNATURE_BYTES 32u
#define LUMO_LINK_PROBE_BYTES 32u
#define LUMO_LINK_PAGE_BYTES 256u

typedef struct LumoLinkState {
    /* 1 while the data thread serves a request. */
    uint8_t busy;
    /* LumoRequest; 0 none. */
    uint8_t request;
    /* LumoLinkPhase. */
    uint8_t linkState;
    /* The cartridge is usable; cleared when it is lost. */
    uint8_t present;
    /* Retries left for the current request. */
    int8_t budget;
    /* The accessory's last status byte. */
    uint8_t status;
    /* 1 once the signature was written into the cartridge's RAM. */
    uint8_t ramTested;
    /* The mapper as last set: ROM bank (or one of the markers), RAM bank, RAM banking mode. */
    uint8_t ramBank;
    uint16_t romBank;
    uint8_t ramBankingMode;
    /* Counted down by the frame runner. */
    uint8_t afterWriteCountdown;
    uint8_t bankWaitCountdown;
    CartlinkDriverPort handle;
    /* Cartridge header bytes 0x100..0x14F as identified, and the scratch copy of each check. */
    LumoCartHeader header;
    LumoCartHeader checkHeader;
    /* The transfer of the current request: buffer, cartridge address and length. */
    uint8_t* transferBuffer;
    uint32_t transferAddress;
    uint32_t transferLength;
    /* Byte sum of everything read from the cartridge's ROM. */
    uint32_t runningSum;
    /* The RAM test's signature and the cartridge RAM offset it is written at. */
    uint8_t signature[LUMO_LINK_SIGNATURE_BYTES];
    uint16_t testAddress;
    /* Cartridge ROM bytes 0x9C000..0x9C01F. */
    uint8_t probe[LUMO_LINK_PROBE_BYTES];
    /* The page the runner hands over for writing, and its read-back. */
    uint8_t writeBuffer[LUMO_LINK_PAGE_BYTES];
    uint8_t verifyBuffer[LUMO_LINK_PAGE_BYTES];
} LumoLinkState;

#ifdef __cplusplus
static_assert(sizeof(LumoCartHeader) == 80, "the header is the cartridge's 80 bytes");
}
#endif
