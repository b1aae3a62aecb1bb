#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A Modbus server for the Modbus source tests, on pymodbus.

modbus_server.py tcp PORT COUNTFILE [clock]
modbus_server.py rtu DEVICE COUNTFILE   (19200 baud, 8 data bits, no parity,
                                          1 stop bit: a pseudo-terminal takes
                                          no parity; Linux clears PARENB on
                                          it, and pyserial's second setting
                                          of the line then fails with EINVAL)

Serves unit 1 (any unit answers the same): holding and input registers 0 to
3099, coils and discrete inputs 0 to 99; an address beyond them gives the
exception "illegal data address". Registers 0 to 1999 hold their own address;
from 3000 on there are fixed patterns for the types and word orders (see
PATTERNS). Coil and discrete input N is on when N is a multiple of 3.
Every read request is counted; the count is written to COUNTFILE ten times a
second. With "clock" (for the benchmark bench/source_scene.sh), registers 0
to 1999 hold instead the system's monotonic clock when they are read, in
tenths of a millisecond modulo 65536.
"""
import asyncio
import sys
import time

from pymodbus.datastore import (
    ModbusSequentialDataBlock,
    ModbusServerContext,
    ModbusSlaveContext,
)
from pymodbus.server import StartAsyncSerialServer, StartAsyncTcpServer
from pymodbus.transaction import ModbusRtuFramer

REGISTERS = 3100
BITS = 100
PATTERNS = {
    3000: [0x0102, 0x0304, 0x0506, 0x0708],
    3010: [0xFFFE, 0xDCBA, 0x9876, 0x5432],
    3020: [0x3FC0, 0x0000, 0x0000, 0x3FC0],  # 1.5 as float32 ABCD, then CDAB
    3030: [0xC002, 0x0000, 0x0000, 0x0000],  # -2.25 as float64 ABCD
    3034: [0x0000, 0x0000, 0x0000, 0x02C0],  # -2.25 as float64 DCBA
}

requests = 0


class CountedBlock(ModbusSequentialDataBlock):
    """A block that counts the reads of it."""

    def getValues(self, address, count=1):
        global requests
        requests += 1
        return super().getValues(address, count)


class ClockBlock(CountedBlock):
    """Registers 0 to 1999 read as the monotonic clock (0.1 ms, modulo 65536)."""

    def getValues(self, address, count=1):
        values = super().getValues(address, count)
        now = int(time.monotonic() * 10000) % 65536
        return [now if address + i < 2000 else value for i, value in enumerate(values)]


def registers(clock=False):
    values = [address if address < 2000 else 0 for address in range(REGISTERS)]
    for start, words in PATTERNS.items():
        values[start:start + len(words)] = words
    return (ClockBlock if clock else CountedBlock)(0, values)


def bits():
    return CountedBlock(0, [address % 3 == 0 for address in range(BITS)])


async def write_count(path):
    while True:
        with open(path + ".new", "w", encoding="ascii") as file:
            file.write(f"{requests}\n")
        # Replaced at once, so that the test never reads half a file.
        import os
        os.replace(path + ".new", path)
        await asyncio.sleep(0.1)


async def main():
    kind, where, count_file = sys.argv[1:4]
    clock = sys.argv[4:5] == ["clock"]
    store = ModbusSlaveContext(di=bits(), co=bits(), hr=registers(clock), ir=registers(clock),
                               zero_mode=True)
    context = ModbusServerContext(slaves=store, single=True)
    asyncio.ensure_future(write_count(count_file))
    if kind == "tcp":
        # Reused at once after a restart, while the old connections wait.
        await StartAsyncTcpServer(context, address=("127.0.0.1", int(where)),
                                  allow_reuse_address=True)
    else:
        await StartAsyncSerialServer(context, framer=ModbusRtuFramer, port=where,
                                     baudrate=19200, parity="N", bytesize=8, stopbits=1)


if __name__ == "__main__":
    asyncio.run(main())
