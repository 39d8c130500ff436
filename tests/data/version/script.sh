#!/bin/sh
echo MZ
